/*
 * Shows a box picture, optionally swapped for another while selected, with a cross on top. Each
 * part has its own slot and loaded flag, and drawing combines the flags with the selection. A
 * click flips the selection and then tells the listener. The plain box alone determines the
 * natural size, and init() must fill the slots before any part is loaded or placed.
 */
#include "engine/ui/CheckBox.h"

#include "engine/scene/Sprite.h"

namespace eng::ui {

CheckBox* CheckBox::create() { return createRef<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& box, const std::string& cross, TextureResType type) {
    CheckBox* c = create();
    if (c) c->loadTextures(box, "", cross, type);
    return c;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    for (RendererSlot& p : parts_) p.set(Sprite::create());
    return true;
}

void CheckBox::loadTextures(const std::string& box, const std::string& boxSelected, const std::string& cross,
                            TextureResType type) {
    loadTextureBackGround(box, type);
    loadTextureBackGroundSelected(boxSelected, type);
    loadTextureFrontCross(cross, type);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) { loadPart(kBox, name, type); }
void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type) {
    loadPart(kBoxSelected, name, type);
}
void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) { loadPart(kCross, name, type); }

// A failed load leaves the part's flag and the size alone.
void CheckBox::loadPart(Part part, const std::string& name, TextureResType type) {
    if (!loadSpritePicture(static_cast<Sprite*>(parts_[part].get()), name, type == TextureResType::PLIST)) return;
    loaded_[part] = true;
    parts_[part].syncLook(displayedOpacity_, displayedColor_);
    // Whichever part was loaded, the size passed on is the box's: a 60x50 cross over a 40x40 box
    // still gives 40x40. Before the box is loaded it is the current content size.
    updateContentSizeFromRenderer(getVirtualRendererSize());
}

Size CheckBox::getVirtualRendererSize() const {
    return loaded_[kBox] ? parts_[kBox].get()->getContentSize() : contentSize_;
}

void CheckBox::onSizeChanged() {
    for (const RendererSlot& p : parts_) p.place(contentSize_, p.get()->getContentSize(), !ignoreSize_);
}

void CheckBox::onDisplayedColorChanged() {
    for (const RendererSlot& p : parts_) p.syncLook(displayedOpacity_, displayedColor_);
}

void CheckBox::onClicked() {
    // Flipped before the callback, so a listener that calls isSelected() sees the new state.
    selected_ = !selected_;
    // Holds a reference while the listener runs, so the check box survives if the listener drops
    // the last other one.
    RefPtr<CheckBox> keep(this);
    if (selectionCallback_) selectionCallback_(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& transform) {
    // Falls back to the plain box when there is no selected picture.
    Part box = selected_ && loaded_[kBoxSelected] ? kBoxSelected : kBox;
    if (loaded_[box]) parts_[box].draw(renderer, transform);
    if (selected_ && loaded_[kCross]) parts_[kCross].draw(renderer, transform);
}

void CheckBox::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const CheckBox*>(model);
    if (!m) return;
    for (int p = 0; p < kParts; ++p) {
        if (!m->loaded_[p]) continue;
        static_cast<Sprite*>(parts_[p].get())->setSpriteFrame(static_cast<Sprite*>(m->parts_[p].get())->getSpriteFrame());
        loaded_[p] = true;
    }
    // Set directly, so copying a selected box does not call the listener. The callback is copied
    // too, and the copy's later clicks reach it with the copy as sender.
    selected_ = m->selected_;
    selectionCallback_ = m->selectionCallback_;
    onDisplayedColorChanged();
    updateContentSizeFromRenderer(getVirtualRendererSize());
}

}  // namespace eng::ui
