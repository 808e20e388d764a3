#pragma once

#include "engine/scene/Sprite.h"

enum DisplayMode {
    DISPLAY_MODE_NORMAL = 0,
    DISPLAY_MODE_HORIZONTAL = 1,  // clears its row
    DISPLAY_MODE_VERTICAL = 2,    // clears its column
};

// One jewel of the Jewels board: its cell, its colour and whether it is a line-clearing special.
class miniJewelShape : public eng::Sprite {
public:
    static miniJewelShape* create(int row, int col);
    // A jewel of a given colour (tests and bots build exact boards with it).
    static miniJewelShape* create(int row, int col, int imgIndex);
    bool init(int row, int col, int imgIndex);
    using eng::Sprite::init;

    virtual int getRow() const { return row_; }
    virtual void setRow(int row) { row_ = row; }
    virtual int getCol() const { return col_; }
    virtual void setCol(int col) { col_ = col; }
    virtual int getImgIndex() const { return imgIndex_; }
    virtual void setImgIndex(int index) { imgIndex_ = index; }
    virtual bool getIsNeedRemove() const { return needRemove_; }
    virtual void setIsNeedRemove(bool remove) { needRemove_ = remove; }
    virtual bool getIgnoreCheck() const { return ignoreCheck_; }
    virtual void setIgnoreCheck(bool ignore) { ignoreCheck_ = ignore; }
    virtual DisplayMode getDisplayMode() const { return mode_; }
    // Switches to the frame of that kind for the jewel's colour.
    void setDisplayMode(DisplayMode mode);

    static std::string frameName(int imgIndex, DisplayMode mode);
    static constexpr int kColours = 6;
    static constexpr float kSize = 70;

protected:
    miniJewelShape() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    void showFrame();

    int row_ = 0;
    int col_ = 0;
    int imgIndex_ = 0;
    bool needRemove_ = false;
    bool ignoreCheck_ = false;
    DisplayMode mode_ = DISPLAY_MODE_NORMAL;
};
