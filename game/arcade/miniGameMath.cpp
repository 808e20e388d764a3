/*
 * Measures distances from a point to another point or to a segment, and mirrors a point in a line.
 */
#include "game/arcade/miniGameMath.h"

#include <cmath>

using eng::Vec2;

double miniGameMath::dist(Vec2 p, Vec2 q) {
    float dx = p.x - q.x, dy = p.y - q.y;
    float sum = dx * dx + dy * dy;
    return std::sqrt(static_cast<double>(sum));
}

double miniGameMath::relation(Vec2 p, Vec2 a, Vec2 b) {
    float dot = (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y);
    double length = dist(a, b);
    return dot / (length * length);
}

// With a = (0, 0), b = (10, 0) and p = (13, 4) the fraction is 1.3, so nearest becomes b and the
// result is 5. For fractions from 0 to 1, nearest is the foot of the perpendicular.
double miniGameMath::ptolinesegdist(Vec2 p, Vec2 a, Vec2 b, Vec2& nearest) {
    double r = relation(p, a, b);
    if (r < 0) {
        nearest = a;
        return dist(p, a);
    }
    if (r > 1) {
        nearest = b;
        return dist(p, b);
    }
    nearest = {static_cast<float>(a.x + r * (static_cast<double>(b.x) - a.x)),
               static_cast<float>(a.y + r * (static_cast<double>(b.y) - a.y))};
    return dist(p, nearest);
}

// Works on the line as Ax + By + C = 0. For a = (0, 0), b = (10, 0), p = (3, 4) that gives A = 0,
// B = -10, C = 0 and the image (3, -4).
Vec2 miniGameMath::getSymmetry(Vec2 p, Vec2 a, Vec2 b) {
    double A = static_cast<double>(b.y) - a.y;
    double B = static_cast<double>(a.x) - b.x;
    double C = static_cast<double>(a.y) * b.x - static_cast<double>(a.x) * b.y;
    if (A < 0) {
        A = -A;
        B = -B;
        C = -C;
    }
    double D = A * A + B * B;
    double x = ((B * B - A * A) * p.x - 2 * A * B * p.y - 2 * A * C) / D;
    double y = ((A * A - B * B) * p.y - 2 * A * B * p.x - 2 * B * C) / D;
    return {static_cast<float>(x), static_cast<float>(y)};
}
