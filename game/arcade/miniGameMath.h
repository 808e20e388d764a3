#pragma once

#include <cstdint>

#include "engine/base/Types.h"
#include "game/services/MyMath.h"

// The arcade's geometry: the plane helpers shared with the rest of the game, plus segment
// distance and mirroring used by the ball physics. Float/double steps are part of the results.
class miniGameMath {
public:
    static bool compareAngle(int16_t a, int16_t b) { return MyMath::compareAngle(a, b); }
    static float getIncludedAngle(eng::Vec2 a, eng::Vec2 b) { return MyMath::getIncludedAngle(a, b); }
    static float getOriginAngle(eng::Vec2 v) { return MyMath::getOriginAngle(v); }
    static float getVectorLength(eng::Vec2 v) { return MyMath::getVectorLength(v); }
    static eng::Vec2 getVectorScaleBy(eng::Vec2 v, float s) { return MyMath::getVectorScaleBy(v, s); }
    static eng::Vec2 getVectorByPoints(eng::Vec2 a, eng::Vec2 b) { return MyMath::getVectorByPoints(a, b); }
    static eng::Vec2 getPtRotateBy(eng::Vec2 p, float degrees) { return MyMath::getPtRotateBy(p, degrees); }
    static eng::Vec2 getVectorBySpeedAndAngle(float speed, float degrees) {
        return MyMath::getVectorBySpeedAndAngle(speed, degrees);
    }
    static float getCycleNumDiff(float a, float b, float period) { return MyMath::getCycleNumDiff(a, b, period); }
    static double dP(double x) { return MyMath::dP(x); }
    static double GetPtToPtLen(eng::Vec2 a, eng::Vec2 b) { return MyMath::GetPtToPtLen(a, b); }
    static eng::Vec2 GetFootpt(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) { return MyMath::GetFootpt(p, a, b); }
    static double GetRealPtToLine(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2& foot) {
        return MyMath::GetRealPtToLine(p, a, b, foot);
    }
    static bool IsPtInLine(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, float tolerance) {
        return MyMath::IsPtInLine(p, a, b, tolerance);
    }
    static bool IsPtInPolygon(eng::Vec2 p, const eng::Vec2* vertices, int16_t count) {
        return MyMath::IsPtInPolygon(p, vertices, count);
    }

    static double dist(eng::Vec2 p, eng::Vec2 q);
    // Where p projects onto a-b, as a fraction of the segment (0 at a, 1 at b).
    static double relation(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b);
    static double ptolinesegdist(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2& nearest);
    // Mirror image of p in the line through a and b (a != b).
    static eng::Vec2 getSymmetry(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b);
};
