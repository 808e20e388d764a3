/*
 * Builds and styles the label of a text widget from its font, size and colour. A change of font
 * makes a new label through rebuildLabel(), while changes of size, colour or text box go through
 * refreshLabel() instead.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Label.h"

namespace eng::ui {

Text* Text::create() { return createRef<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    // The fields are set directly, so the label is rebuilt once, after all three are in place.
    t->font_ = font;
    t->fontSize_ = fontSize;
    t->text_ = text;
    t->rebuildLabel();
    return t;
}

bool Text::init() {
    if (!LabelWidget::init()) return false;
    rebuildLabel();
    return true;
}

Label* Text::makeLabel() const { return makeTextLabel(shownText(), font_, fontSize_); }

void Text::styleLabel(Label& label) const { label.setTextColor(textColor_); }

void Text::setFontName(const std::string& font) {
    if (font == font_) return;
    font_ = font;
    rebuildLabel();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    if (Label* l = getVirtualRenderer()) l->setFontSize(size);
    refreshLabel();
}

void Text::setTextColor(const Color4B& color) {
    textColor_ = color;
    refreshLabel();
}

void Text::setTextAreaSize(const Size& size) {
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
    refreshLabel();
}

void Text::copySpecialProperties(const Widget* model) {
    LabelWidget::copySpecialProperties(model);
    if (auto* m = dynamic_cast<const Text*>(model)) {
        font_ = m->font_;
        fontSize_ = m->fontSize_;
        textColor_ = m->textColor_;
    }
    // Runs after the copy, since makeLabel() reads the copied font and size.
    rebuildLabel();
}

}  // namespace eng::ui
