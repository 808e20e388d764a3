#pragma once

#include "engine/base/Types.h"

namespace eng {

// Exact at both ends (t = 0 gives a, t = 1 gives b), unlike a + (b - a) * t.
inline float lerp(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

}  // namespace eng
