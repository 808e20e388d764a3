#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace eng {

// Triangles covering a simple polygon (convex or not, either winding), as index triples into
// its points, by ear clipping. A polygon that is not simple (self-crossing) gets a fan from
// its first point, which is what it would have got before.
std::vector<int> triangulatePolygon(const std::vector<Vec2>& points);

}  // namespace eng
