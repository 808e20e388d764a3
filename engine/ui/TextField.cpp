/*
 * Adds a placeholder and a length limit to Text. A string passed to setString() is cut to the
 * limit, and the label shows the placeholder in its own colour as long as text_ is empty.
 */
#include "engine/ui/TextField.h"

#include "engine/scene/Label.h"

namespace eng::ui {

namespace {

// The first `count` UTF-8 characters of text.
std::string firstCharacters(const std::string& text, int count) {
    size_t i = 0;
    for (int n = 0; n < count && i < text.size(); ++n) {
        // Steps over the first byte of a character, then over its continuation bytes (10xxxxxx),
        // so no character is split: two characters of 61 C3 A9 take all three bytes.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

}  // namespace

TextField* TextField::create() { return createRef<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& font, float fontSize) {
    TextField* t = create();
    if (!t) return nullptr;
    t->placeholder_ = placeholder;
    t->setFontSize(fontSize);
    t->setFontName(font);
    t->refreshLabel();
    return t;
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextField::setMaxLength(int length) {
    maxLength_ = length > 0 ? length : 0;
    // Applies the new limit to the present text; raising it later does not bring back what was
    // cut.
    setString(text_);
}

void TextField::setString(const std::string& text) {
    LabelWidget::setString(maxLength_ > 0 ? firstCharacters(text, maxLength_) : text);
}

void TextField::styleLabel(Label& label) const {
    label.setTextColor(text_.empty() ? Color4B(placeholderColor_) : textColor_);
}

void TextField::copySpecialProperties(const Widget* model) {
    if (auto* m = dynamic_cast<const TextField*>(model)) {
        placeholder_ = m->placeholder_;
        placeholderColor_ = m->placeholderColor_;
        maxLength_ = m->maxLength_;
    }
    // Comes last because it rebuilds the label, which reads the placeholder copied above.
    Text::copySpecialProperties(model);
}

}  // namespace eng::ui
