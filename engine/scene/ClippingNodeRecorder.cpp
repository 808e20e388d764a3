/*
 * Stores triangles and clip changes as commands over shared vertex and index arrays, to be
 * measured or drawn again later. Recording appends; bounds and coversUprightRect only read the
 * geometry, and replay walks the commands in their first order, so a clip change again affects
 * just the triangles after it. While an offscreen pass is open, drawing goes to the real device
 * and the record stays untouched.
 */
#include "engine/scene/ClippingNodeRecorder.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

float triangleArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    // Half the absolute cross product, so the winding of the triangle does not matter.
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

bool inside(const Vertex& a, const Vertex& b, const Vertex& c, Vec2 p) {
    auto side = [](const Vertex& u, const Vertex& v, Vec2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    // The point is outside only when the edge tests disagree in sign. This works for either
    // winding and counts a point on an edge as inside.
    return !(neg && pos);
}

}  // namespace

void ClippingNodeRecorder::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                                         const int* indices, int indexCount, BlendMode blend) {
    // The depth rises only after real_ has accepted an offscreen pass, so real_ is not null here.
    if (offscreenDepth_ > 0) {
        real_->drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
        return;
    }
    // The starts are read before the arrays grow. Indices are kept as given, relative to the
    // command's own first vertex, so readers add firstVertex and replay can pass them on
    // unchanged.
    commands_.push_back({false, false, Rect(), texture, blend, vertices_.size(), size_t(vertexCount), indices_.size(),
                         size_t(indexCount)});
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
    triangles_ += size_t(indexCount) / 3;
}

void ClippingNodeRecorder::setClipRect(const Rect* pixels) {
    if (offscreenDepth_ > 0) {
        real_->setClipRect(pixels);
        return;
    }
    commands_.push_back({true, pixels != nullptr, pixels ? *pixels : Rect(), nullptr, BlendMode::Alpha, 0, 0, 0, 0});
}

bool ClippingNodeRecorder::beginOffscreen(int width, int height) {
    if (!real_ || !real_->beginOffscreen(width, height)) return false;
    ++offscreenDepth_;
    return true;
}

bool ClippingNodeRecorder::endOffscreen(Image& out) {
    if (offscreenDepth_ == 0) return false;
    --offscreenDepth_;
    return real_->endOffscreen(out);
}

Rect ClippingNodeRecorder::bounds() const {
    if (vertices_.empty()) return Rect();
    float x0 = vertices_[0].x, x1 = x0, y0 = vertices_[0].y, y1 = y0;
    for (const Vertex& v : vertices_) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Works by elimination: each vertex must sit on a corner of the bounding box, the triangle areas
// must add up to the box's area, and five probe points must be covered. out is written only on
// success.
bool ClippingNodeRecorder::coversUprightRect(Rect& out, int minAlpha, bool ignoreTexture) const {
    if (empty()) return false;
    constexpr float kEps = 0.01f;
    Rect box = bounds();
    float area = 0;
    for (const Command& c : commands_) {
        // A clip could hide part of the shape, and bounds() does not take clips into account.
        if (c.isClip) return false;
        // A texture may have see-through pixels that the vertex colours do not reveal.
        if (c.texture && !ignoreTexture) return false;
        for (size_t i = 0; i < c.vertexCount; ++i) {
            const Vertex& v = vertices_[c.firstVertex + i];
            bool onX = std::fabs(v.x - box.getMinX()) < kEps || std::fabs(v.x - box.getMaxX()) < kEps;
            bool onY = std::fabs(v.y - box.getMinY()) < kEps || std::fabs(v.y - box.getMaxY()) < kEps;
            // Both tests must hold, which means a corner: in a 100 by 50 box at the origin, (50,
            // 0) is on an edge but is refused.
            if (!onX || !onY || v.color.a < minAlpha) return false;
        }
        for (size_t i = 0; i + 2 < c.indexCount; i += 3) {
            const int* t = &indices_[c.firstIndex + i];
            area += triangleArea(vertices_[c.firstVertex + t[0]], vertices_[c.firstVertex + t[1]],
                                 vertices_[c.firstVertex + t[2]]);
        }
    }
    float boxArea = box.size.width * box.size.height;
    // A flat box is refused first. The tolerance is a thousandth of the area, so a 100 by 50 box
    // accepts totals from about 4995 to 5005.
    if (boxArea <= 0 || std::fabs(area - boxArea) > boxArea * 1e-3f) return false;
    // Corner-only triangles of the right total area can still leave a half uncovered: probe
    // the middle and the middle of each side.
    const Vec2 probes[] = {{box.getMidX(), box.getMidY()},
                           {box.getMidX(), box.getMinY() + box.size.height * 0.01f},
                           {box.getMidX(), box.getMaxY() - box.size.height * 0.01f},
                           {box.getMinX() + box.size.width * 0.01f, box.getMidY()},
                           {box.getMaxX() - box.size.width * 0.01f, box.getMidY()}};
    // The triangle (0, 0), (100, 0), (0, 50) drawn twice totals 5000 and passes the area test, but
    // the probe at (99, 25) lies outside it.
    for (Vec2 p : probes) {
        bool covered = false;
        for (const Command& c : commands_)
            for (size_t i = 0; !covered && i + 2 < c.indexCount; i += 3) {
                const int* t = &indices_[c.firstIndex + i];
                covered = inside(vertices_[c.firstVertex + t[0]], vertices_[c.firstVertex + t[1]],
                                 vertices_[c.firstVertex + t[2]], p);
            }
        if (!covered) return false;
    }
    out = box;
    return true;
}

void ClippingNodeRecorder::replay(RenderDevice& device, const Vec2& offset, bool solidWhite) const {
    std::vector<Vertex> moved;
    for (const Command& c : commands_) {
        if (c.isClip) {
            // The clip moves with the triangles, or it would cut them in the wrong place.
            Rect shifted(c.clip.origin + offset, c.clip.size);
            device.setClipRect(c.clipOn ? &shifted : nullptr);
            continue;
        }
        // Vertices are moved in a scratch copy, so the record can be replayed again at another
        // offset, as drawMasked does when offscreen drawing fails.
        moved.assign(vertices_.begin() + long(c.firstVertex), vertices_.begin() + long(c.firstVertex + c.vertexCount));
        for (Vertex& v : moved) {
            v.x += offset.x;
            v.y += offset.y;
            if (solidWhite) v.color = Color4B::WHITE;
        }
        device.drawTriangles(solidWhite ? nullptr : c.texture, moved.data(), int(moved.size()),
                             indices_.data() + c.firstIndex, int(c.indexCount),
                             solidWhite ? BlendMode::Opaque : c.blend);
    }
    device.setClipRect(nullptr);
}

}  // namespace eng
