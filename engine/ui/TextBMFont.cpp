/*
 * Draws text with a label made from a bitmap font file. Setting the file, even to the same name,
 * rebuilds the label; without a file makeLabel() returns null.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/scene/Label.h"

namespace eng::ui {

TextBMFont* TextBMFont::create() { return createRef<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    // Set first, so that the rebuild in setFntFile() already finds the text.
    t->text_ = text;
    t->setFntFile(fntFile);
    return t;
}

Label* TextBMFont::makeLabel() const { return fnt_.empty() ? nullptr : Label::createWithBMFont(fnt_, shownText(), hAlign_); }

void TextBMFont::setFntFile(const std::string& fntFile) {
    fnt_ = fntFile;
    rebuildLabel();
}

void TextBMFont::copySpecialProperties(const Widget* model) {
    LabelWidget::copySpecialProperties(model);
    if (auto* m = dynamic_cast<const TextBMFont*>(model)) fnt_ = m->fnt_;
    rebuildLabel();
}

}  // namespace eng::ui
