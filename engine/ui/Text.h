#pragma once

#include "engine/ui/LabelWidget.h"

namespace eng::ui {

// Text in a TTF font file or a system font (the shipped one when the name is empty).
class Text : public LabelWidget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float fontSize);
    bool init() override;

    void setFontName(const std::string& font);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // Wraps and aligns the text in this box; the size no longer follows the text.
    void setTextAreaSize(const Size& size);

protected:
    Text() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return Text::create(); }
    void copySpecialProperties(const Widget* model) override;
    Label* makeLabel() const override;
    void styleLabel(Label& label) const override;

    std::string font_;
    float fontSize_ = 20;
    Color4B textColor_ = Color4B::WHITE;
};

}  // namespace eng::ui
