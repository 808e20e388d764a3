#pragma once

#include <cstdint>

#include "engine/base/Types.h"

// Plane geometry on single-precision points. The float/double steps and the constants are
// part of the results: callers compare angles and distances produced here with each other.
class MyMath {
public:
    static bool compareAngle(int16_t a, int16_t b);
    static float getIncludedAngle(eng::Vec2 a, eng::Vec2 b);
    static float getOriginAngle(eng::Vec2 v);
    static float getVectorLength(eng::Vec2 v);
    static eng::Vec2 getVectorScaleBy(eng::Vec2 v, float s);
    static eng::Vec2 getVectorByPoints(eng::Vec2 a, eng::Vec2 b) { return b - a; }
    static eng::Vec2 getPtRotateBy(eng::Vec2 p, float degrees);
    static eng::Vec2 getVectorBySpeedAndAngle(float speed, float degrees);
    static int getRandomNumber(int a, int b);
    static float getCycleNumDiff(float a, float b, float period);
    static double dP(double x) { return x * x; }
    static double GetPtToPtLen(eng::Vec2 a, eng::Vec2 b);
    static eng::Vec2 GetFootpt(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b);
    static double GetRealPtToLine(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2& foot);
    static bool IsPtInLine(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, float tolerance);
    static bool IsPtInPolygon(eng::Vec2 p, const eng::Vec2* vertices, int16_t count);

    static constexpr double kDegreesPerRadian = 57.29578399658203;
    static constexpr float kPi = 3.1415925f;
};
