#pragma once

#include "engine/ui/LabelWidget.h"

namespace eng::ui {

// Text drawn from a char-map atlas: cells of one size holding the characters from a first
// character on, in code order.
class TextAtlas : public LabelWidget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& atlasFile, int itemWidth, int itemHeight,
                             char startChar);

    void setProperty(const std::string& text, const std::string& atlasFile, int itemWidth, int itemHeight, char startChar);
    const std::string& getAtlasFile() const { return atlas_; }

protected:
    TextAtlas() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return TextAtlas::create(); }
    void copySpecialProperties(const Widget* model) override;
    Label* makeLabel() const override;

    std::string atlas_;
    int itemWidth_ = 0, itemHeight_ = 0;
    char startChar_ = ' ';
};

}  // namespace eng::ui
