/*
 * Keeps one textured quad and hands it to the renderer. Changing the texture, frame, rect or flip
 * refreshes the texture coordinates at once but only marks the corner positions stale; draw()
 * recomputes those when they are stale or visitChanged_ is set, so a still sprite costs little
 * more than a copy. Vertex colours are written separately, when the displayed colour changes.
 * Without a texture nothing is drawn.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace eng {

Sprite* Sprite::create() { return createRef<Sprite>(); }

Sprite* Sprite::create(const std::string& fileName) {
    auto* sprite = new Sprite();
    sprite->initWithFile(fileName);
    return static_cast<Sprite*>(sprite->autorelease());
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    sprite->initWithSpriteFrame(frame);
    return static_cast<Sprite*>(sprite->autorelease());
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Rect whole = texture ? Rect{Vec2::ZERO, texture->getContentSize()} : Rect::ZERO;
    return createWithTexture(texture, whole);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, rect);
    return static_cast<Sprite*>(sprite->autorelease());
}

Sprite::Sprite() { setDrawData(&texture_, &frame_); }

Sprite::~Sprite() = default;

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Fills in the vertex colours, which are otherwise written only when the displayed colour
    // changes.
    onDisplayedColorChanged();
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    init();
    setTexture(fileName);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    init();
    if (!texture) return true;
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    frameOffset_ = frame->getOffset();
    setContentSize(frame->getOriginalSize());
    geometryDirty_ = true;
    refreshTexCoords();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!frame_ && texture_) frame_ = SpriteFrame::create(texture_.get(), rect_, frameOffset_, contentSize_);
    return frame_.get();
}

void Sprite::setTexture(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) return;
    // This clears frame_, so the name below goes to a frame made for this sprite and not to one it
    // was given earlier and may share with other sprites.
    setTexture(texture);
    // Scene dumps name what a sprite shows: for a whole file, the file.
    getSpriteFrame()->setName(fileName);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) return;
    // Set before the rect, because refreshTexCoords() divides by this texture's size.
    texture_ = texture;
    setTextureRect({Vec2::ZERO, texture->getContentSize()});
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, Vec2::ZERO, rect.size); }

void Sprite::setTextureRect(const Rect& rect, const Vec2& offset, const Size& untrimmedSize) {
    // A frame set earlier no longer describes the rect; getSpriteFrame() makes a new one when
    // asked.
    frame_ = nullptr;
    rect_ = rect;
    frameOffset_ = offset;
    setContentSize(untrimmedSize);
    geometryDirty_ = true;
    refreshTexCoords();
}

// Centres the rect in the content box, then shifts it by the trim offset, mirrored when flipped.
// Content 100 x 80, rect 60 x 40 and offset (5, -3) give (25, 17), or (15, 17) when flipped in x.
Vec2 Sprite::getOffsetPosition() const {
    float dx = flippedX_ ? -frameOffset_.x : frameOffset_.x;
    float dy = flippedY_ ? -frameOffset_.y : frameOffset_.y;
    return {(contentSize_.width - rect_.size.width) / 2 + dx, (contentSize_.height - rect_.size.height) / 2 + dy};
}

void Sprite::setFlippedX(bool flipped) {
    if (flipped == flippedX_) return;
    flippedX_ = flipped;
    // A trimmed frame's offset is mirrored too, so the positions change along with the texture
    // coordinates.
    geometryDirty_ = true;
    refreshTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped == flippedY_) return;
    flippedY_ = flipped;
    geometryDirty_ = true;
    refreshTexCoords();
}

void Sprite::refreshTexCoords() {
    if (!texture_) return;
    float w = float(texture_->getPixelsWide()), h = float(texture_->getPixelsHigh());
    // In a texture 256 pixels wide, a rect from x 64 to 128 gives left 0.25 and right 0.5;
    // flipping swaps these two values, not the corners.
    float left = rect_.getMinX() / w, right = rect_.getMaxX() / w;
    // Texture rows run from the top, so the quad's bottom reads the rect's last row.
    float bottom = rect_.getMaxY() / h, top = rect_.getMinY() / h;
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(top, bottom);
    quad_[0].u = left, quad_[0].v = bottom;
    quad_[1].u = right, quad_[1].v = bottom;
    quad_[2].u = left, quad_[2].v = top;
    quad_[3].u = right, quad_[3].v = top;
}

// Transforms one corner and the two edges from it, then adds them up; an affine map keeps
// parallelograms, so this holds under rotation and skew. With scale 2, translation (10, 20), a
// zero offset and a 30 x 40 rect, the corners run from (10, 20) to (70, 100).
void Sprite::refreshPositions(const AffineTransform& t) {
    Vec2 o = getOffsetPosition();
    Vec2 bl = t.apply(o);
    Vec2 across = t.applyVector({rect_.size.width, 0});
    Vec2 up = t.applyVector({0, rect_.size.height});
    quad_[0].x = bl.x, quad_[0].y = bl.y;
    quad_[1].x = bl.x + across.x, quad_[1].y = bl.y + across.y;
    quad_[2].x = bl.x + up.x, quad_[2].y = bl.y + up.y;
    quad_[3].x = bl.x + across.x + up.x, quad_[3].y = bl.y + across.y + up.y;
    geometryDirty_ = false;
}

void Sprite::onDisplayedColorChanged() {
    Color4B c{displayedColor_, displayedOpacity_};
    for (Vertex& v : quad_) v.color = c;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || displayedOpacity_ == 0) return;
    if (visitChanged_ || geometryDirty_) refreshPositions(transform);
    // A local copy, so blend_ keeps the mode that was set and the sprite blends again once its
    // opacity drops below 255.
    BlendMode blend = blend_;
    // Opaque pixels at full opacity look the same unblended, and fill much faster.
    if (blend == BlendMode::Alpha && displayedOpacity_ == 255 && texture_->isOpaque()) blend = BlendMode::Opaque;
    renderer.drawQuad(texture_.get(), quad_, blend);
}

}  // namespace eng
