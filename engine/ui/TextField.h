#pragma once

#include "engine/ui/Text.h"

namespace eng::ui {

// A text entry: shows its placeholder, in the placeholder colour, while its text is empty.
// Text longer than the maximum length (in characters; 0 for none) is cut.
class TextField : public Text {
public:
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& font, float fontSize);

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color3B& color);
    const Color3B& getPlaceHolderColor() const { return placeholderColor_; }
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setString(const std::string& text) override;

protected:
    TextField() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return TextField::create(); }
    void copySpecialProperties(const Widget* model) override;
    std::string shownText() const override { return text_.empty() ? placeholder_ : text_; }
    void styleLabel(Label& label) const override;

    std::string placeholder_;
    Color3B placeholderColor_{166, 166, 166};
    int maxLength_ = 0;
};

}  // namespace eng::ui
