/*
 * Pins down the geometry, angle and random helpers of MyMath with worked values. They are static
 * calls on plain vectors and numbers, so no game fixture is needed. The cases sit mostly on the
 * edges: the axes, a full turn, segment ends, polygon corners and equal bounds.
 */
#include "game/services/MyMath.h"

#include <cstdlib>

#include <gtest/gtest.h>

using eng::Vec2;

TEST(MyMath, AnglesOfVectorsAndPoints) {
    struct Case { Vec2 v; float degrees; };
    // Angles run counterclockwise in degrees, and the positive x axis reads as 360, not 0.
    for (const Case& c : {Case{{1, 0}, 360}, Case{{0, 1}, 90}, Case{{0, -1}, 270}, Case{{-1, 0}, 180}, Case{{1, 1}, 45}})
        EXPECT_FLOAT_EQ(MyMath::getOriginAngle(c.v), c.degrees) << c.v.x << "," << c.v.y;
    EXPECT_FLOAT_EQ(MyMath::getIncludedAngle({0, 0}, {1, 0}), 180);
    EXPECT_FLOAT_EQ(MyMath::getIncludedAngle({1, 0}, {0, 0}), 0);
    // The angle is that of the first point minus the second: {0, 0} minus {0, -3} is {0, 3}, so
    // 90. Along the positive x axis the answer is 0 here, where getOriginAngle gives 360.
    EXPECT_FLOAT_EQ(MyMath::getIncludedAngle({0, 0}, {0, -3}), 90);
    EXPECT_FLOAT_EQ(MyMath::getIncludedAngle({0, 0}, {0, 3}), 270);
}

TEST(MyMath, CompareAngleNormalisesButKeeps360ApartFromZero) {
    EXPECT_TRUE(MyMath::compareAngle(-90, 270));
    EXPECT_TRUE(MyMath::compareAngle(-30, 330));
    // -360 matches 360 but 0 does not, so a heading of 0 compared with a 360 from getOriginAngle
    // counts as different.
    EXPECT_TRUE(MyMath::compareAngle(-360, 360));
    EXPECT_TRUE(MyMath::compareAngle(450, 90));
    EXPECT_FALSE(MyMath::compareAngle(0, 360));
}

TEST(MyMath, SpeedAndAngleSnapsNearTheAxes) {
    struct Case { float degrees; Vec2 expected; };
    // Close to an axis the small component becomes exactly 0: 180.9 degrees gives {-2, 0}. That is
    // why these compare exactly, while the diagonal needs a tolerance.
    for (const Case& c : {Case{90.5f, {0, 2}}, Case{-90, {0, -2}}, Case{0, {2, 0}}, Case{359.5f, {2, 0}},
                          Case{180.9f, {-2, 0}}, Case{720, {2, 0}}}) {
        Vec2 v = MyMath::getVectorBySpeedAndAngle(2, c.degrees);
        EXPECT_EQ(v, c.expected) << c.degrees;
    }
    Vec2 diagonal = MyMath::getVectorBySpeedAndAngle(2, 45);
    EXPECT_NEAR(diagonal.x, 1.41421f, 1e-4);
    EXPECT_NEAR(diagonal.y, 1.41421f, 1e-4);
}

TEST(MyMath, RotationIsClockwiseAndScaleKeepsDirection) {
    // A positive angle turns {1, 0} down to {0, -1}, the opposite sense to getOriginAngle, which
    // calls that direction 270.
    Vec2 p = MyMath::getPtRotateBy({1, 0}, 90);
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);
    // The factor multiplies the length: {3, 4} is 5 long and becomes {6, 8}, which is 10 long.
    Vec2 s = MyMath::getVectorScaleBy({3, 4}, 2);
    EXPECT_NEAR(s.x, 6, 1e-4);
    EXPECT_NEAR(s.y, 8, 1e-4);
    EXPECT_FLOAT_EQ(MyMath::getVectorLength({3, 4}), 5);
}

TEST(MyMath, CycleDifferenceTakesTheShortWay) {
    // First minus second, taken the short way round: 350 - 10 is 340, more than half a cycle, so
    // 340 - 360 gives -20.
    EXPECT_FLOAT_EQ(MyMath::getCycleNumDiff(350, 10, 360), -20);
    EXPECT_FLOAT_EQ(MyMath::getCycleNumDiff(10, 350, 360), 20);
    EXPECT_FLOAT_EQ(MyMath::getCycleNumDiff(10, 20, 360), -10);
    EXPECT_FLOAT_EQ(MyMath::getCycleNumDiff(-10, 10, 360), -20);
}

TEST(MyMath, RandomNumberNeverReturnsTheLargerBound) {
    srand48(7);
    EXPECT_EQ(MyMath::getRandomNumber(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        // The larger bound is left out on whichever side it stands, so both calls give 2 to 5.
        int up = MyMath::getRandomNumber(2, 6), down = MyMath::getRandomNumber(6, 2);
        EXPECT_GE(up, 2);
        EXPECT_LT(up, 6);
        EXPECT_GE(down, 2);
        EXPECT_LT(down, 6);
    }
}

TEST(MyMath, FootAndDistanceToALine) {
    // The foot is cut to whole coordinates, so x = 3.7 gives 3.
    EXPECT_EQ(MyMath::GetFootpt({3.7f, 5}, {0, 0}, {10, 0}), Vec2(3, 0));
    EXPECT_EQ(MyMath::GetFootpt({10, 0}, {0, 0}, {10, 10}), Vec2(5, 5));
    Vec2 foot;
    EXPECT_NEAR(MyMath::GetRealPtToLine({4, 3}, {0, 0}, {10, 0}, foot), 3.0, 1e-6);
    EXPECT_EQ(foot, Vec2(4, 0));
    // A point on the line is at distance 0, not NaN.
    double onLine = MyMath::GetRealPtToLine({3, 3}, {0, 0}, {7, 7}, foot);
    EXPECT_FALSE(std::isnan(onLine));
    EXPECT_NEAR(onLine, 0.0, 1e-3);
}

TEST(MyMath, PointOnSegmentWithinTolerance) {
    struct Case { Vec2 p; bool inside; };
    // The tolerance of 1 reaches sideways and past the ends: {5, 0.9} and {10.5, 0} count, {5,
    // 1.5} and {13, 0} do not.
    for (const Case& c : {Case{{5, 0}, true}, Case{{5, 0.9f}, true}, Case{{5, 1.5f}, false}, Case{{10.5f, 0}, true},
                          Case{{13, 0}, false}, Case{{3, 3}, false}})
        EXPECT_EQ(MyMath::IsPtInLine(c.p, {0, 0}, {10, 0}, 1.0f), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(MyMath::IsPtInLine({2, 2}, {0, 0}, {6, 6}, 0.5f));
}

TEST(MyMath, PointInPolygon) {
    const Vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case { Vec2 p; bool inside; };
    // Points on a corner or an edge count as inside, as {0, 0} and {10, 5} show.
    for (const Case& c : {Case{{5, 5}, true}, Case{{15, 5}, false}, Case{{0, 0}, true}, Case{{10, 10}, true},
                          Case{{-1, 5}, false}, Case{{5, 11}, false}, Case{{10, 5}, true}})
        EXPECT_EQ(MyMath::IsPtInPolygon(c.p, square, 4), c.inside) << c.p.x << "," << c.p.y;
    // The ray passes through a vertex of a diamond.
    const Vec2 diamond[] = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    EXPECT_TRUE(MyMath::IsPtInPolygon({2, 5}, diamond, 4));
    EXPECT_FALSE(MyMath::IsPtInPolygon({-2, 5}, diamond, 4));
}

TEST(MyMath, PointInPolygonEndsWhenVertexNudgesUndoEachOther) {
    // Vertices one unit apart in y make the nudges flip the point back and forth.
    const Vec2 zigzag[] = {{10, 5}, {20, 4}, {30, 5}, {40, 4}, {40, 0}, {0, 0}};
    (void)MyMath::IsPtInPolygon({0, 5}, zigzag, 6);
    // Getting here is the whole check: the call must return, whatever its answer for this shape.
    SUCCEED();
}
