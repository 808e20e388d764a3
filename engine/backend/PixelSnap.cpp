/*
 * Moves a nearly aligned quad onto whole device pixels in place. All the tests run before the
 * first write, so a rejected quad comes back untouched. Accepted corners are rebuilt from one
 * rounded origin plus a rounded size, and texture coordinates follow.
 */
#include "engine/backend/PixelSnap.h"

#include <cmath>

namespace eng {
namespace {

enum Corner { BL, BR, TL, TR };

bool near(float a, float b) { return std::fabs(a - b) <= kPixelSnapTolerance; }
bool nearWhole(float v) { return near(v, std::round(v)); }

bool axisAligned(const Vertex q[4]) {
    return near(q[BL].y, q[BR].y) && near(q[TL].y, q[TR].y) && near(q[BL].x, q[TL].x) && near(q[BR].x, q[TR].x);
}

// Texture coordinates must be axis-aligned too, and span as many texels as the quad spans pixels.
bool oneTexelPerPixel(const Vertex q[4], float width, float height, int texWidth, int texHeight) {
    const float du = (q[BR].u - q[BL].u) * float(texWidth), dv = (q[BL].v - q[TL].v) * float(texHeight);
    const bool aligned = near(q[BL].v * texHeight, q[BR].v * texHeight) && near(q[TL].v * texHeight, q[TR].v * texHeight) &&
                         near(q[BL].u * texWidth, q[TL].u * texWidth) && near(q[BR].u * texWidth, q[TR].u * texWidth);
    // Absolute spans let mirrored quads pass: u from 0.75 to 0.25 on 200 texels is -100, which
    // fits 100 pixels.
    return aligned && near(std::fabs(du), std::fabs(width)) && near(std::fabs(dv), std::fabs(height));
}

float snapTexel(float t, int size) {
    const float texels = t * float(size);
    // Coordinates between texels, such as 10.5, stay as they are.
    return nearWhole(texels) ? std::round(texels) / float(size) : t;
}

}  // namespace

bool snapQuadToPixels(Vertex q[4], int texWidth, int texHeight) {
    if (!axisAligned(q)) return false;
    const float width = q[BR].x - q[BL].x, height = q[BL].y - q[TL].y;
    if (!nearWhole(width) || !nearWhole(height) || std::round(width) == 0 || std::round(height) == 0) return false;
    const bool textured = texWidth > 0 && texHeight > 0;
    if (textured && !oneTexelPerPixel(q, width, height, texWidth, texHeight)) return false;
    const float left = std::round(q[BL].x), top = std::round(q[TL].y);
    // The far edges add the rounded size instead of being rounded alone: left 0.495 and width
    // 10.009 give 0 and 10, whereas rounding 10.504 would give 11.
    const float right = left + std::round(width), bottom = top + std::round(height);
    q[BL].x = q[TL].x = left;
    q[BR].x = q[TR].x = right;
    q[TL].y = q[TR].y = top;
    q[BL].y = q[BR].y = bottom;
    if (!textured) return true;
    for (int c = 0; c < 4; ++c) {
        q[c].u = snapTexel(q[c].u, texWidth);
        q[c].v = snapTexel(q[c].v, texHeight);
    }
    return true;
}

}  // namespace eng
