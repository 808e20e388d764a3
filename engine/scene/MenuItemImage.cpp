/*
 * Resolves picture names into sprites and leaves the handling of states to MenuItemSprite. An
 * existing file wins over a sprite frame of the same name. The frame setters bypass names, and a
 * null frame removes that state's picture.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return createRef<MenuItemImage>(normal, selected, disabled, callback);
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         const Callback& callback) {
    return MenuItemSprite::init(spriteNamed(normal), spriteNamed(selected), spriteNamed(disabled), callback);
}

Sprite* MenuItemImage::spriteNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    if (!FileUtils::getInstance()->isFileExist(name))
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name))
            return Sprite::createWithSpriteFrame(frame);
    // Reached both for a file that exists and for a name matching neither a file nor a frame.
    return Sprite::create(name);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // Each call makes a new sprite, so passing the same frame twice still replaces the child.
    setNormalImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

}  // namespace eng
