/*
 * Defines the shared constants and the longer geometry routines: rotation about a point, bounding
 * boxes and affine inversion. The box routines return the smallest upright rectangle around their
 * input.
 */
#include "engine/base/Types.h"

#include <algorithm>

namespace eng {

// These constants are built at compile time, so start-up code in other source files can already
// use them.
const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const Color3B Color3B::WHITE{255, 255, 255}, Color3B::BLACK{0, 0, 0}, Color3B::RED{255, 0, 0},
    Color3B::GREEN{0, 255, 0}, Color3B::BLUE{0, 0, 255}, Color3B::YELLOW{255, 255, 0},
    Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255}, Color4B::BLACK{0, 0, 0, 255},
    Color4B::TRANSPARENT{0, 0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{};

// Counterclockwise for positive angles with y up: (1,0) turned by pi/2 about the origin becomes
// (0,1).
Vec2 Vec2::rotateByAngle(Vec2 pivot, float radians) const {
    float s = std::sin(radians), c = std::cos(radians);
    Vec2 d = *this - pivot;
    return pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
}

// An empty rect is not ignored: joining with ZERO stretches the result to include the origin.
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::applyRect(const Rect& r) const {
    // All four corners are needed, since a rotation or negative scale can make any of them the
    // extreme. A unit square turned 45 degrees gives a box about 1.41 wide.
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale with a zero factor, has no inverse and
    // gives IDENTITY.
    if (det == 0) return IDENTITY;
    float inv = 1.0f / det;
    // For a = 2, d = 4, tx = 6 and the rest 0, det is 8 and the result has a = 0.5, d = 0.25, tx =
    // -3, which undoes x' = 2x + 6.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::rotationDegrees(float degrees) {
    float r = degreesToRadians(degrees);
    float s = std::sin(r), c = std::cos(r);
    // Clockwise on screen with y up.
    return {c, -s, s, c, 0, 0};
}

}  // namespace eng
