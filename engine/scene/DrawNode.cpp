/*
 * Collects polygons and turns them into one triangle batch. The shape calls reduce to drawPolygon,
 * which only stores the outline with its triangles and marks the geometry dirty. draw then
 * rebuilds the shared vertex and index buffers if anything changed, and otherwise sends the cached
 * ones again. Positions are stored already transformed and colours already tinted, so a new
 * transform or displayed colour needs a rebuild just as a new shape does.
 */
#include "engine/scene/DrawNode.h"

#include "engine/scene/Triangulate.h"

#include <cmath>

namespace eng {

DrawNode* DrawNode::create() { return createRef<DrawNode>(); }

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4B& fill, float borderWidth,
                           const Color4B& borderColor) {
    if (!points || count < 3) return;
    std::vector<Vec2> outline(points, points + count);
    // Has to come before the push below, which moves outline away.
    std::vector<int> triangles = triangulatePolygon(outline);
    polygons_.push_back({std::move(outline), fill, std::max(0.0f, borderWidth), borderColor, std::move(triangles)});
    geometryDirty_ = true;
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color) {
    // The corners go round the perimeter, so the edges never cross, whichever pair of opposite
    // corners is given.
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPolygon(corners, 4, color, 0, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, int segments, const Color4B& color) {
    if (segments < 3) segments = 3;
    std::vector<Vec2> points(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        points[size_t(i)] = {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
    }
    drawPolygon(points.data(), segments, color, 0, color);
}

void DrawNode::clear() {
    polygons_.clear();
    geometryDirty_ = true;
}

Color4B DrawNode::shown(const Color4B& c) const {
    // A factor of 255 leaves the channel as it is; other products round down, so 128 by 128 gives
    // 64.
    auto mul = [](uint8_t a, uint8_t b) { return uint8_t(unsigned(a) * b / 255u); };
    return {mul(c.r, displayedColor_.r), mul(c.g, displayedColor_.g), mul(c.b, displayedColor_.b),
            mul(c.a, displayedOpacity_)};
}

void DrawNode::addVertex(const Vec2& p, const Color4B& color, const AffineTransform& t) {
    Vec2 d = t.apply(p);
    vertices_.push_back({d.x, d.y, color, 0, 0});
}

void DrawNode::addFill(const Polygon& polygon, const AffineTransform& t) {
    if (polygon.fill.a == 0) return;
    int first = int(vertices_.size());
    Color4B c = shown(polygon.fill);
    for (const Vec2& p : polygon.points) addVertex(p, c, t);
    // The stored triples count from the polygon's own first point. With 4 vertices already in the
    // buffer, index 2 becomes 6.
    for (int index : polygon.triangles) indices_.push_back(first + index);
}

// One quad per edge, centred on the edge.
void DrawNode::addBorder(const Polygon& polygon, const AffineTransform& t) {
    if (polygon.borderWidth <= 0 || polygon.border.a == 0) return;
    Color4B c = shown(polygon.border);
    size_t n = polygon.points.size();
    float half = polygon.borderWidth / 2;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = polygon.points[i], b = polygon.points[(i + 1) % n];
        Vec2 dir = (b - a).getNormalized();
        // Half the width at right angles to the edge. For an edge from (0,0) to (10,0) and width 2
        // this is (0,1), so the quad spans y from -1 to 1.
        Vec2 normal{-dir.y * half, dir.x * half};
        int first = int(vertices_.size());
        addVertex(a - normal, c, t);
        addVertex(b - normal, c, t);
        addVertex(a + normal, c, t);
        addVertex(b + normal, c, t);
        indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
    }
}

void DrawNode::buildVertices(const AffineTransform& t) {
    vertices_.clear();
    indices_.clear();
    for (const Polygon& polygon : polygons_) {
        // Later triangles paint over earlier ones, so the border covers the inner half-width of
        // its own fill.
        addFill(polygon, t);
        addBorder(polygon, t);
    }
    geometryDirty_ = false;
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (polygons_.empty()) return;
    if (visitChanged_ || geometryDirty_) buildVertices(transform);
    // Polygons whose fill and border are both invisible leave nothing to send.
    if (indices_.empty()) return;
    renderer.drawTriangles(nullptr, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()),
                           BlendMode::Alpha);
}

}  // namespace eng
