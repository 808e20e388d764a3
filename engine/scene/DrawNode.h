#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace eng {

// Filled shapes in the node's own space. Polygons are filled as a fan from their first
// point (convex shapes); the list stays readable so a clipping node can use it as a stencil.
class DrawNode : public Node {
public:
    struct Polygon {
        std::vector<Vec2> points;
        Color4B fill;
        float borderWidth = 0;
        Color4B border;
        // Index triples into points, worked out once when the polygon is added.
        std::vector<int> triangles;
    };

    static DrawNode* create();

    void drawPolygon(const Vec2* points, int count, const Color4B& fill, float borderWidth,
                     const Color4B& borderColor);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawSolidCircle(const Vec2& center, float radius, int segments, const Color4B& color);
    void clear();
    const std::vector<Polygon>& getPolygons() const { return polygons_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedColorChanged() override { geometryDirty_ = true; }

private:
    void buildVertices(const AffineTransform& transform);
    void addFill(const Polygon& polygon, const AffineTransform& transform);
    void addBorder(const Polygon& polygon, const AffineTransform& transform);
    void addVertex(const Vec2& p, const Color4B& color, const AffineTransform& transform);
    Color4B shown(const Color4B& c) const;

    std::vector<Polygon> polygons_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    bool geometryDirty_ = true;
};

}  // namespace eng
