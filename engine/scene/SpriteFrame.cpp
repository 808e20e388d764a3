/*
 * Fills a frame from a texture, a rect and its trim data; the short create() treats the rect as
 * untrimmed, with no offset and its own size as the original.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/scene/Texture2D.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return createRef<SpriteFrame>(texture, rect, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, const Vec2& offset, const Size& originalSize) {
    return createRef<SpriteFrame>(texture, rect, offset, originalSize);
}

SpriteFrame::~SpriteFrame() = default;

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, const Vec2& offset, const Size& originalSize) {
    // An empty rect is accepted; a refused call leaves the fields untouched.
    if (!texture || rect.size.width < 0 || rect.size.height < 0) return false;
    texture_ = texture;
    rect_ = rect;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace eng
