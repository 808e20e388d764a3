#include "engine/scene/Triangulate.h"

#include <algorithm>
#include <numeric>

namespace eng {
namespace {

float signedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) area += p[j].cross(p[i]);
    return area / 2;
}

// Twice the signed area of (a, b, c): positive when they turn counter-clockwise.
float turn(Vec2 a, Vec2 b, Vec2 c) { return (b - a).cross(c - a); }

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

std::vector<int> fan(size_t n) {
    std::vector<int> out;
    for (int i = 1; i + 1 < int(n); ++i) out.insert(out.end(), {0, i, i + 1});
    return out;
}

}  // namespace

std::vector<int> triangulatePolygon(const std::vector<Vec2>& points) {
    const size_t n = points.size();
    if (n < 3) return {};
    if (n == 3) return {0, 1, 2};
    // Walk the polygon counter-clockwise so that an ear is a left turn.
    std::vector<int> ring(n);
    std::iota(ring.begin(), ring.end(), 0);
    if (signedArea(points) < 0) std::reverse(ring.begin(), ring.end());

    std::vector<int> out;
    out.reserve((n - 2) * 3);
    size_t guard = 0;
    for (size_t i = 0; ring.size() > 3;) {
        // Every vertex looked at without finding an ear: the polygon is not simple.
        if (guard++ > ring.size()) return fan(n);
        size_t m = ring.size();
        int a = ring[(i + m - 1) % m], b = ring[i % m], c = ring[(i + 1) % m];
        bool ear = turn(points[size_t(a)], points[size_t(b)], points[size_t(c)]) > 0;
        for (size_t k = 0; ear && k < m; ++k) {
            int v = ring[k];
            if (v == a || v == b || v == c) continue;
            if (insideTriangle(points[size_t(v)], points[size_t(a)], points[size_t(b)], points[size_t(c)])) ear = false;
        }
        if (!ear) {
            i = (i + 1) % m;
            continue;
        }
        out.insert(out.end(), {a, b, c});
        ring.erase(ring.begin() + long(i % m));
        guard = 0;
        if (i >= ring.size()) i = 0;
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

}  // namespace eng
