/*
 * Computes angles, vectors, random integers and point tests without keeping state of its own.
 * Angles are in degrees, and the two angle functions use different ranges, so their results are
 * not interchangeable. IsPtInLine rests on GetRealPtToLine, which takes its lengths from
 * GetPtToPtLen and its foot point from GetFootpt; both divide by a measure of the line's length,
 * so a and b must differ.
 */
#include "game/services/MyMath.h"

#include <cmath>
#include <cstdlib>

using eng::Vec2;

namespace {
int normaliseAngle(int v) {
    if (v > 360) return v % 360;
    if (v < 0) return v % 360 + 360;
    return v;
}
}  // namespace

bool MyMath::compareAngle(int16_t a, int16_t b) { return normaliseAngle(a) == normaliseAngle(b); }

// Gives the direction from b to a, between -90 and 270: a = (0, 0) and b = (1, 1) give 45 + 180 =
// 225.
float MyMath::getIncludedAngle(Vec2 a, Vec2 b) {
    if (a.x == b.x) return b.y <= a.y ? 90.0f : 270.0f;
    float quotient = (b.y - a.y) / (b.x - a.x);
    float t = static_cast<float>(std::atan(static_cast<double>(quotient)) * kDegreesPerRadian);
    if (b.x > a.x) t += 180.0f;
    return t;
}

// Results lie above 0 and up to 360, so (1, 0) gives 360 and (1, -1) gives 315; the zero vector
// counts as 90.
float MyMath::getOriginAngle(Vec2 v) {
    if (v.x == 0) return v.y < 0 ? 270.0f : 90.0f;
    float t = static_cast<float>(std::atan(static_cast<double>(v.y / v.x)) * kDegreesPerRadian);
    if (v.x < 0) return t + 180.0f;
    if (v.y <= 0) return t + 360.0f;
    return t;
}

float MyMath::getVectorLength(Vec2 v) {
    float sum = v.x * v.x + v.y * v.y;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

Vec2 MyMath::getVectorScaleBy(Vec2 v, float s) {
    float length = getVectorLength(v) * s;
    float r = getOriginAngle(v) * kPi / 180.0f;
    return {static_cast<float>(length * std::cos(static_cast<double>(r))),
            static_cast<float>(length * std::sin(static_cast<double>(r)))};
}

// The negated angle makes positive degrees turn clockwise with y up: (1, 0) by 90 ends near (0,
// -1).
Vec2 MyMath::getPtRotateBy(Vec2 p, float degrees) {
    float r = (-degrees / 180.0f) * kPi;
    float c = static_cast<float>(std::cos(static_cast<double>(r)));
    float s = static_cast<float>(std::sin(static_cast<double>(r)));
    return {c * p.x - s * p.y, c * p.y + s * p.x};
}

Vec2 MyMath::getVectorBySpeedAndAngle(float speed, float degrees) {
    // Reduces the angle to one turn: 400 becomes 40, -30 becomes 330 and 0 becomes 360, which the
    // last axis entry covers.
    float e = degrees - 360.0f * std::trunc(degrees / 360.0f);
    if (degrees <= 0) e += 360.0f;
    // Within a degree of an axis the vector snaps onto it.
    static constexpr struct { float axis; float x, y; } kAxes[] = {
        {0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}, {360, 1, 0}};
    for (const auto& axis : kAxes)
        if (std::trunc(e - axis.axis) == 0) return {speed * axis.x, speed * axis.y};
    double r = static_cast<double>(e) * static_cast<double>(kPi) / 180.0;
    return {static_cast<float>(speed * std::cos(r)), static_cast<float>(speed * std::sin(r))};
}

// The lower bound is included and the higher one is not, in either argument order: (2, 5) and (5,
// 2) yield 2, 3 or 4.
int MyMath::getRandomNumber(int a, int b) {
    long n = lrand48();
    if (b > a) return a + static_cast<int>(n % (static_cast<long>(b) - a));
    if (b < a) return b + static_cast<int>(n % (static_cast<long>(a) - b));
    return a;
}

// Signed shortest step from b to a around the cycle: 10 and 350 with period 360 give f = -340 and
// g = 20, so 20. period must be positive.
float MyMath::getCycleNumDiff(float a, float b, float period) {
    auto wrap = [period](float x) {
        float m = x - std::trunc(x / period) * period;
        return m < 0 ? m + period : m;
    };
    float f = wrap(a) - wrap(b);
    float g = f > 0 ? f - period : f + period;
    return std::fabs(std::trunc(g)) < std::fabs(std::trunc(f)) ? g : f;
}

double MyMath::GetPtToPtLen(Vec2 a, Vec2 b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float sum = dx * dx + dy * dy;
    return std::sqrt(static_cast<double>(sum));
}

// Foot of the perpendicular from p on the endless line through a and b, cut to whole units toward
// zero.
Vec2 MyMath::GetFootpt(Vec2 p, Vec2 a, Vec2 b) {
    double ax = a.x, ay = a.y, bx = b.x, by = b.y, px = p.x, py = p.y;
    double d = dP(ax - bx) + dP(ay - by);
    double x = (px * dP(ax - bx) + (ay - by) * (ax * (py - by) + bx * (ay - py))) / d;
    double y = (py * dP(ay - by) + (ax - bx) * (px * (ay - by) + ax * by - bx * ay)) / d;
    return {static_cast<float>(std::trunc(x)), static_cast<float>(std::trunc(y))};
}

// Heron's formula gives the triangle's area, and twice that over la is the height: p = (3, 4) over
// the line (0, 0) to (10, 0) gives 2 * 20 / 10 = 4.
double MyMath::GetRealPtToLine(Vec2 p, Vec2 a, Vec2 b, Vec2& foot) {
    double la = GetPtToPtLen(a, b), lb = GetPtToPtLen(p, a), lc = GetPtToPtLen(p, b);
    double s = (la + lb + lc) / 2;
    // Rounding makes the product slightly negative for points on the line; that is distance 0,
    // not NaN (which would fail every comparison).
    double product = s * (s - la) * (s - lb) * (s - lc);
    foot = GetFootpt(p, a, b);
    return 2 * std::sqrt(product > 0 ? product : 0.0) / la;
}

// A foot beyond an end adds twice its overshoot to the sum, hence the doubled tolerance.
bool MyMath::IsPtInLine(Vec2 p, Vec2 a, Vec2 b, float tolerance) {
    Vec2 foot;
    double dist = GetRealPtToLine(p, a, b, foot);
    return GetPtToPtLen(foot, a) + GetPtToPtLen(foot, b) <= GetPtToPtLen(a, b) + 2.0 * tolerance &&
           dist <= tolerance;
}

// Even-odd test with a ray toward larger x: an odd number of crossings means inside. A point equal
// to a vertex, or exactly on a crossed edge, counts as inside.
bool MyMath::IsPtInPolygon(Vec2 p, const Vec2* v, int16_t n) {
    for (int j = 0; j < n; ++j)
        if (v[j] == p) return true;
    // A ray through a vertex nudges the point by one unit and starts again; nudges can undo
    // each other between vertices one unit apart, so the number of passes is bounded.
    const int maxPasses = 2 * n + 2;
    bool inside = false;
    for (int pass = 0; pass < maxPasses; ++pass) {
        inside = false;
        bool restart = false;
        for (int i = n - 1, j = 0; j < n; i = j++) {
            // Strict comparisons leave out horizontal edges, which keeps the divisor below
            // nonzero.
            bool between = (p.y > v[j].y && p.y < v[i].y) || (p.y > v[i].y && p.y < v[j].y);
            if (between) {
                if (p.x <= v[j].x || p.x <= v[i].x) {
                    float x = (p.y - v[j].y) * (v[i].x - v[j].x) / (v[i].y - v[j].y) + v[j].x;
                    if (static_cast<double>(p.x) < static_cast<double>(x)) inside = !inside;
                    else if (static_cast<double>(p.x) == static_cast<double>(x)) return true;
                }
            } else if (p.y == v[j].y && p.x < v[j].x) {
                p.y += v[j].y > v[i].y ? -1.0f : 1.0f;
                restart = true;
                break;
            }
        }
        if (!restart) return inside;
    }
    return inside;
}
