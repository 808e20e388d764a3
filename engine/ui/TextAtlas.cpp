/*
 * Draws text with a label made from a character atlas. create() and setProperty() store the atlas
 * file, cell size and first character together and then rebuild the label once; while no atlas is
 * set, makeLabel() returns null.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/scene/Label.h"

namespace eng::ui {

TextAtlas* TextAtlas::create() { return createRef<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& atlasFile, int itemWidth, int itemHeight,
                             char startChar) {
    TextAtlas* t = create();
    if (t) t->setProperty(text, atlasFile, itemWidth, itemHeight, startChar);
    return t;
}

void TextAtlas::setProperty(const std::string& text, const std::string& atlasFile, int itemWidth, int itemHeight,
                            char startChar) {
    text_ = text;
    atlas_ = atlasFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    rebuildLabel();
}

Label* TextAtlas::makeLabel() const {
    if (atlas_.empty()) return nullptr;
    // A plain char may be signed, so without the cast a first character above 127 could turn
    // negative: byte 0xE9 would become -23 instead of 233.
    return Label::createWithCharMap(atlas_, itemWidth_, itemHeight_, static_cast<unsigned char>(startChar_));
}

void TextAtlas::copySpecialProperties(const Widget* model) {
    LabelWidget::copySpecialProperties(model);
    if (auto* m = dynamic_cast<const TextAtlas*>(model)) {
        atlas_ = m->atlas_;
        itemWidth_ = m->itemWidth_;
        itemHeight_ = m->itemHeight_;
        startChar_ = m->startChar_;
    }
    // Comes last because makeLabel() reads the fields just copied.
    rebuildLabel();
}

}  // namespace eng::ui
