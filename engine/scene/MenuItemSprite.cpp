/*
 * Keeps up to three sprites as children and shows at most one, chosen from the item's enabled and
 * selected flags. The setters go through replaceImage(), which swaps the child and chooses again,
 * so the slots and the children stay in step.
 */
#include "engine/scene/MenuItemSprite.h"

namespace eng {

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Sprite* disabled, const Callback& callback) {
    return createRef<MenuItemSprite>(normal, selected, disabled, callback);
}

bool MenuItemSprite::init(Sprite* normal, Sprite* selected, Sprite* disabled, const Callback& callback) {
    if (!MenuItem::init(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Sprite*& slot, Sprite* image, int z) {
    // Setting the same sprite again must stop here, or it would be removed from the tree, and
    // possibly freed, before being added back.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, z);
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Sprite* image) {
    replaceImage(normal_, image, 0);
    setContentSize(image ? image->getContentSize() : Size::ZERO);
}

void MenuItemSprite::setSelectedImage(Sprite* image) { replaceImage(selected_, image, 1); }

void MenuItemSprite::setDisabledImage(Sprite* image) { replaceImage(disabled_, image, 2); }

void MenuItemSprite::updateImagesVisibility() {
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_) shown = disabled_;
    if (isEnabled() && isSelected() && selected_) shown = selected_;
    // With no normal sprite shown may be null, and then every sprite present is hidden.
    for (Sprite* s : {normal_, selected_, disabled_})
        if (s) s->setVisible(s == shown);
}

}  // namespace eng
