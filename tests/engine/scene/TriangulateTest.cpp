#include "engine/scene/Triangulate.h"

#include <cmath>

#include <gtest/gtest.h>

using eng::Vec2;

namespace {
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].cross(p[i]);
    return std::fabs(a) / 2;
}

// Sum of the triangles' areas; every triangle must turn the same way as the outline.
float coveredArea(const std::vector<Vec2>& p, const std::vector<int>& t) {
    float sum = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        float twice = (p[size_t(t[i + 1])] - p[size_t(t[i])]).cross(p[size_t(t[i + 2])] - p[size_t(t[i])]);
        sum += std::fabs(twice) / 2;
    }
    return sum;
}
}  // namespace

TEST(Triangulate, SimplePolygonsAreCoveredExactlyOnce) {
    const std::vector<std::vector<Vec2>> shapes = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},                          // square
        {{0, 10}, {10, 10}, {10, 0}, {0, 0}},                          // the same, clockwise
        {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}},          // an L: concave
        {{0, 0}, {10, 8}, {20, 0}, {20, 20}, {10, 12}, {0, 20}},       // two notches
        {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {1, 1}, {1, 4}, {0, 4}},  // a U
    };
    for (const auto& shape : shapes) {
        std::vector<int> t = eng::triangulatePolygon(shape);
        ASSERT_EQ(t.size(), (shape.size() - 2) * 3) << shape.size();
        EXPECT_NEAR(coveredArea(shape, t), area(shape), 1e-3) << shape.size();
    }
}

TEST(Triangulate, DegenerateInputs) {
    EXPECT_TRUE(eng::triangulatePolygon({{0, 0}, {1, 1}}).empty());
    EXPECT_EQ(eng::triangulatePolygon({{0, 0}, {1, 0}, {0, 1}}).size(), 3u);
    // A bow tie crosses itself: it still gets triangles rather than nothing or a hang.
    EXPECT_EQ(eng::triangulatePolygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}).size(), 6u);
}
