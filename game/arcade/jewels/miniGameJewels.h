#pragma once

#include <array>
#include <vector>

#include "game/arcade/jewels/miniJewelShape.h"
#include "game/arcade/miniBaseGame.h"

// Match three: drag a jewel onto a neighbour; lines of three or more vanish, the jewels above
// fall and new ones drop in. A line of four or more leaves a special that clears its row or
// column (and adds 3 seconds) when it vanishes later.
class miniGameJewels : public miniBaseGame {
public:
    static constexpr int kRows = 8;
    static constexpr int kCols = 8;
    static constexpr int kPointsPerJewel = 30;
    static constexpr const char* kSheet = "MiniGames/miniJewels.plist";

    static miniGameJewels* create() { return eng::createRef<miniGameJewels>(); }

    void update(float dt) override;
    void gameStart() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;

    eng::Vec2 positionOfItem(int row, int col) const;
    void createSprite(int row, int col);
    void initMap();
    miniJewelShape* spriteOfPoint(eng::Vec2 point) const;
    void swapSprite();
    void getColChain(miniJewelShape* jewel, std::vector<miniJewelShape*>& chain) const;
    void getRowChain(miniJewelShape* jewel, std::vector<miniJewelShape*>& chain) const;
    void markRemove(miniJewelShape* jewel);
    void checkAndRemoveSprite();
    void removeSprite();
    void explodeSprite(miniJewelShape* jewel);
    void explodeSpecialH(eng::Vec2 p);
    void explodeSpecialV(eng::Vec2 p);
    void actionEndCallback(eng::Node* node);
    void fillSprite();
    bool isHaveMove() const;
    int find(int r1, int c1, int r2, int c2, int r3, int c3) const;
    void playCreateSound();

    miniJewelShape* jewelAt(int row, int col) const;
    // Puts a jewel of the given colour in a cell at rest (tests build exact boards with it).
    miniJewelShape* placeJewel(int row, int col, int imgIndex);
    eng::Sprite* getBox() const { return box_; }
    bool isBusy() const { return busy_; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isRefillPending() const { return refillPending_; }
    void setTouchedPair(miniJewelShape* touched, miniJewelShape* partner);

protected:
    miniGameJewels();
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    bool buildGame() override;
    miniJewelShape*& cell(int row, int col) { return board_[row * kCols + col]; }
    bool anyJewelAnimating() const;
    // The jewel, then the equal jewels next to it along (dRow, dCol): backwards, then forwards.
    void collectRun(miniJewelShape* jewel, int dRow, int dCol, std::vector<miniJewelShape*>& chain) const;
    void becomeSpecial(miniJewelShape* jewel);
    void markLine(miniJewelShape* jewel, bool wholeRow);
    bool partnerForDrag(eng::Vec2 touch);

    eng::Sprite* box_ = nullptr;
    float ox_ = 0, oy_ = 0;
    // Cells point at jewels the box owns; a cell is emptied before its jewel leaves the box.
    std::array<miniJewelShape*, kRows * kCols> board_{};
    bool busy_ = true;
    bool touchEnabled_ = true;
    bool refillPending_ = false;
    eng::RefPtr<miniJewelShape> touched_;
    eng::RefPtr<miniJewelShape> partner_;
    bool direction_ = true;
};
