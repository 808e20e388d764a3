/*
 * Positions, tints and draws the node held in a slot, and provides the helpers that choose a label
 * type and load a sprite's picture.
 */
#include "engine/ui/RendererSlot.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace eng::ui {

void RendererSlot::set(Node* node) { node_ = node; }

void RendererSlot::place(const Size& content, const Size& natural, bool stretch) const {
    if (!node_) return;
    node_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node_->setPosition(content.width * 0.5f, content.height * 0.5f);
    // Scale is set back to 1 because an earlier call may have stretched the node.
    if (!stretch) {
        node_->setScale(1.0f);
        return;
    }
    // Content 100 wide over a natural width of 40 gives a scale of 2.5; a natural size of zero
    // keeps 1 and avoids dividing by zero.
    node_->setScaleX(natural.width > 0 ? content.width / natural.width : 1.0f);
    node_->setScaleY(natural.height > 0 ? content.height / natural.height : 1.0f);
}

void RendererSlot::syncLook(uint8_t displayedOpacity, const Color3B& displayedColor) const {
    if (!node_) return;
    node_->updateDisplayedOpacity(displayedOpacity);
    node_->updateDisplayedColor(displayedColor);
}

void RendererSlot::draw(Renderer& renderer, const AffineTransform& transform) const {
    // Always dirty: the slot shown may have been switched since the last frame.
    if (node_) node_->visit(renderer, transform, true);
}

bool isFontFile(const std::string& font) {
    auto endsWith = [&](const char* ext) {
        size_t n = std::char_traits<char>::length(ext);
        // The size test comes first so that the subtraction cannot wrap on a short name. Case
        // counts: "a.TTF" does not match and is taken as a system font.
        return font.size() >= n && font.compare(font.size() - n, n, ext) == 0;
    };
    return endsWith(".ttf") || endsWith(".ttc") || endsWith(".otf");
}

Label* makeTextLabel(const std::string& text, const std::string& font, float size) {
    return isFontFile(font) ? Label::createWithTTF(text, font, size) : Label::createWithSystemFont(text, font, size);
}

// Returns false with the sprite unchanged when the picture cannot be found, as either lookup
// finishes before the sprite is touched.
bool loadSpritePicture(Sprite* sprite, const std::string& name, bool fromFrame) {
    if (!sprite || name.empty()) return false;
    if (fromFrame) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) return false;
        sprite->setSpriteFrame(frame);
        return true;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) return false;
    sprite->setTexture(texture);
    return true;
}

}  // namespace eng::ui
