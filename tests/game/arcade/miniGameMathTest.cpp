/*
 * Checks the arcade geometry helpers against hand-worked points and the random helpers against
 * fixed seeds. The geometry cases are plain calls that share nothing, while the random ones draw
 * from the process-wide generator that srand48 seeds, so the order of draws matters.
 */
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/arcade/miniGameMath.h"
#include "game/arcade/miniGameUtils.h"

using eng::Vec2;

TEST(miniGameMath, SpeedAndAngleVectorIsComputedInDouble) {
    // The angle turns into radians in double precision; the float result must match that bit for bit.
    for (float degrees : {12.5f, 45.0f, 133.3f, 200.25f, 301.7f, -37.0f, 725.4f}) {
        // Brings the angle into one turn: 725.4 loses two turns and becomes about 5.4, while -37
        // loses none here and becomes 323 on the next line.
        float e = degrees - 360.0f * std::trunc(degrees / 360.0f);
        if (degrees <= 0) e += 360.0f;
        double r = static_cast<double>(e) * static_cast<double>(3.1415925f) / 180.0;
        float speed = 7.3f;
        Vec2 v = miniGameMath::getVectorBySpeedAndAngle(speed, degrees);
        EXPECT_EQ(v.x, static_cast<float>(speed * std::cos(r))) << degrees;
        EXPECT_EQ(v.y, static_cast<float>(speed * std::sin(r))) << degrees;
    }
}

TEST(miniGameMath, SegmentDistanceProjectionAndMirror) {
    Vec2 a{0, 0}, b{10, 0};
    // The result is how far along ab the foot of the perpendicular lies: (5*10 + 3*0) / 100 = 0.5.
    EXPECT_DOUBLE_EQ(miniGameMath::relation({5, 3}, a, b), 0.5);
    EXPECT_DOUBLE_EQ(miniGameMath::dist({3, 4}, {0, 0}), 5.0);

    struct Case { Vec2 p; double distance; Vec2 nearest; };
    // Beyond an end the nearest point is that end: (14, 3) is 4 across and 3 up from b, so 5 away.
    // Only (4, -2) projects inside the segment.
    for (const Case& c : {Case{{14, 3}, 5.0, b}, Case{{-3, -4}, 5.0, a}, Case{{4, -2}, 2.0, {4, 0}}}) {
        Vec2 nearest;
        EXPECT_DOUBLE_EQ(miniGameMath::ptolinesegdist(c.p, a, b, nearest), c.distance);
        EXPECT_EQ(nearest, c.nearest);
    }

    EXPECT_EQ(miniGameMath::getSymmetry({1, 2}, {0, 0}, {1, 0}), Vec2(1, -2));
    // The same line given downwards (by - ay < 0) mirrors the same way.
    EXPECT_EQ(miniGameMath::getSymmetry({3, 1}, {0, 5}, {0, -5}), Vec2(-3, 1));
    Vec2 diagonal = miniGameMath::getSymmetry({2, 0}, {0, 0}, {1, 1});
    EXPECT_NEAR(diagonal.x, 0, 1e-6);
    EXPECT_NEAR(diagonal.y, 2, 1e-6);
}

TEST(miniGameUtils, RandomIntStaysInItsInclusiveRangeAndReplaysFromASeed) {
    srand48(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = miniGameUtils::getRandomInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        sawLow = sawLow || v == -2;
        sawHigh = sawHigh || v == 3;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(miniGameUtils::getRandomInt(3, 3), 3);

    srand48(11);
    int first = miniGameUtils::getRandomInt(0, 1000);
    srand48(11);
    EXPECT_EQ(miniGameUtils::getRandomInt(0, 1000), first);

    int yes = 0;
    // A fair draw gives about 2000 hits with a standard deviation near 32, so the bounds of 300
    // either way leave wide room.
    for (int i = 0; i < 4000; ++i) yes += miniGameUtils::getRandomBool(50) ? 1 : 0;
    EXPECT_GT(yes, 1700);
    EXPECT_LT(yes, 2300);
    EXPECT_FALSE(miniGameUtils::getRandomBool(0));
}
