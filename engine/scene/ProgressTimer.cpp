/*
 * Draws a part of a sprite's picture as triangles, chosen by a percentage. draw builds a Mapping
 * from the sprite's current texture rect, offset and flips, then emitBar or emitRadial fills
 * vertices_ and indices_ for one draw call. The shapes come from two static functions, barFraction
 * and radialOutline, which work in 0..1 units and touch no state. addVertex takes position and
 * texture coordinates from the same local point, so the picture is uncovered in place and not
 * squeezed.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/Texture2D.h"

namespace eng {
namespace {

// Adding 127 rounds to nearest instead of down, and 255 leaves the other factor unchanged.
uint8_t multiply(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * b + 127) / 255); }

Vec2 clampUnit(const Vec2& v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }

// Clockwise angle from straight up, in [0, 2pi).
float clockAngle(const Vec2& d) {
    // The arguments are swapped from the usual y, x, which measures from +y towards +x. Straight
    // right gives pi/2; straight left gives -pi/2 and is lifted to 3pi/2.
    float a = std::atan2(d.x, d.y);
    return a < 0 ? a + 2 * kPi : a;
}

// Where the ray from `from` at a clockwise angle from up leaves the unit box.
Vec2 exitPoint(const Vec2& from, float angle) {
    Vec2 dir(std::sin(angle), std::cos(angle));
    // The nearest side along the ray wins. A direction almost parallel to a pair of sides skips
    // them, which avoids dividing by nearly zero. From the centre at pi/2 the right side is hit at
    // t = 0.5, giving (1, 0.5).
    float t = 1e9f;
    if (dir.x > 1e-6f) t = std::min(t, (1 - from.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -from.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1 - from.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -from.y / dir.y);
    return clampUnit(from + dir * t);
}

}  // namespace

// Maps the timer's local space onto the sprite's picture.
struct ProgressTimer::Mapping {
    Rect drawn;              // the sprite's drawn rect in local units
    float u0, u1, v0, v1;    // texture coordinates at its left, right, bottom, top
    Size box;                // the content box

    // Interpolates linearly across the drawn rect. A rect without width or height uses its left or
    // bottom coordinate instead of dividing by zero.
    Vec2 uv(const Vec2& local) const {
        float fx = drawn.size.width > 0 ? (local.x - drawn.getMinX()) / drawn.size.width : 0;
        float fy = drawn.size.height > 0 ? (local.y - drawn.getMinY()) / drawn.size.height : 0;
        return {u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy};
    }
};

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createRef<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is copied here and does not follow later changes to the sprite's size.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = clampUnit(midpoint); }

Rect ProgressTimer::barFraction(const Vec2& midpoint, const Vec2& rate, float percentage) {
    float alpha = std::clamp(percentage, 0.0f, 100.0f) / 100.0f;
    Vec2 mid = clampUnit(midpoint), r = clampUnit(rate);
    // Per axis the shown extent runs from whole (rate 0) to alpha (rate 1), pinned at the midpoint.
    Vec2 extent(1 - r.x + r.x * alpha, 1 - r.y + r.y * alpha);
    // The hidden part is split around the midpoint. At 40 % with midpoint 0.5 and rate 1 the
    // extent is 0.4 and runs from 0.3 to 0.7; with midpoint 0 it runs from 0 to 0.4.
    Vec2 min(mid.x * (1 - extent.x), mid.y * (1 - extent.y));
    return {min, Size(extent.x, extent.y)};
}

std::vector<Vec2> ProgressTimer::radialOutline(const Vec2& midpoint, float percentage, bool reverse) {
    float alpha = std::clamp(percentage, 0.0f, 100.0f) / 100.0f;
    if (alpha <= 0) return {};
    // Counter-clockwise is the clockwise sweep of the mirrored box.
    Vec2 m = clampUnit(midpoint);
    if (reverse) m.x = 1 - m.x;
    float sweep = alpha * 2 * kPi;
    std::array<Vec2, 4> corners{Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
    // The clockwise order of the corners depends on where the midpoint lies, so it is sorted and
    // not fixed.
    std::sort(corners.begin(), corners.end(), [&](Vec2 a, Vec2 b) { return clockAngle(a - m) < clockAngle(b - m); });
    // The midpoint comes first because emitRadial uses point 0 as the hub of its triangles. A
    // quarter sweep from the centre gives (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5).
    std::vector<Vec2> outline{m, exitPoint(m, 0)};
    for (const Vec2& c : corners) {
        float a = clockAngle(c - m);
        // Angle 0 means a corner straight above the midpoint, already added as the first exit
        // point, or the midpoint itself. Either would be a duplicate.
        if (a > 0 && a < sweep) outline.push_back(c);
    }
    // A full sweep repeats the starting point exactly, so rounding in the sine of 2pi cannot leave
    // a sliver open.
    outline.push_back(alpha >= 1 ? exitPoint(m, 0) : exitPoint(m, sweep));
    if (reverse)
        for (Vec2& p : outline) p.x = 1 - p.x;
    return outline;
}

void ProgressTimer::addVertex(const Mapping& m, const Vec2& local, const AffineTransform& transform,
                              const Color4B& color) {
    Vec2 d = transform.apply(local);
    Vec2 uv = m.uv(local);
    vertices_.push_back({d.x, d.y, color, uv.x, uv.y});
}

// The bar is measured on the content box but cut to the drawn rect, which can be smaller. With a
// box 100 wide, a picture from 10 to 90 and midpoint 0, 5 % ends at 5, before the picture starts,
// so nothing is added.
void ProgressTimer::emitBar(const Mapping& m, const AffineTransform& transform, const Color4B& color) {
    Rect f = barFraction(midpoint_, barChangeRate_, percentage_);
    float x0 = std::max(f.getMinX() * m.box.width, m.drawn.getMinX());
    float x1 = std::min(f.getMaxX() * m.box.width, m.drawn.getMaxX());
    float y0 = std::max(f.getMinY() * m.box.height, m.drawn.getMinY());
    float y1 = std::min(f.getMaxY() * m.box.height, m.drawn.getMaxY());
    if (x1 <= x0 || y1 <= y0) return;
    for (Vec2 p : {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)}) addVertex(m, p, transform, color);
    indices_ = {0, 1, 2, 2, 1, 3};
}

// Unlike the bar, the sweep is laid over the drawn rect, so the midpoint is a fraction of the
// visible picture.
void ProgressTimer::emitRadial(const Mapping& m, const AffineTransform& transform, const Color4B& color) {
    std::vector<Vec2> outline = radialOutline(midpoint_, percentage_, reverse_);
    if (outline.size() < 3) return;
    for (const Vec2& p : outline)
        addVertex(m, {m.drawn.getMinX() + p.x * m.drawn.size.width, m.drawn.getMinY() + p.y * m.drawn.size.height},
                  transform, color);
    // A fan around point 0: four points give the triangles 0, 1, 2 and 0, 2, 3. It covers the
    // outline exactly because the box is convex and the hub lies inside it or on its edge.
    for (int i = 1; i + 1 < int(outline.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture2D* texture = sprite_ ? sprite_->getTexture() : nullptr;
    // The size checks also protect the divisions by tw and th below.
    if (!texture || percentage_ <= 0 || texture->getPixelsWide() == 0 || texture->getPixelsHigh() == 0) return;
    const Rect& r = sprite_->getTextureRect();
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    // Texture rows count downwards, so the bottom coordinate v0 comes from the rect's maximum y.
    // Rows 20 to 60 of a texture 100 high give v0 = 0.6 and v1 = 0.2.
    Mapping m{Rect(sprite_->getOffsetPosition(), r.size), r.getMinX() / tw, r.getMaxX() / tw, r.getMaxY() / th,
              r.getMinY() / th, getContentSize()};
    // Swapping the coordinates mirrors the picture while the shown shape stays as it is.
    if (sprite_->isFlippedX()) std::swap(m.u0, m.u1);
    if (sprite_->isFlippedY()) std::swap(m.v0, m.v1);

    const Color3B& tint = getDisplayedColor();
    // The sprite is used as a source and is not drawn itself, so its own colour and opacity are
    // multiplied in here.
    const Color3B& own = sprite_->getColor();
    Color4B color(multiply(own.r, tint.r), multiply(own.g, tint.g), multiply(own.b, tint.b),
                  multiply(sprite_->getOpacity(), getDisplayedOpacity()));
    vertices_.clear();
    indices_.clear();
    if (type_ == Type::BAR)
        emitBar(m, transform, color);
    else
        emitRadial(m, transform, color);
    // The indices stay empty when the shape has no area, and the draw call is then skipped.
    if (!indices_.empty())
        renderer.drawTriangles(texture, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()),
                               sprite_->getBlendMode());
}

}  // namespace eng
