/*
 * Checks a progress timer both through the quads it draws and through the geometry behind them.
 * The bar test records one draw per percentage and reads corner positions and texture coordinates,
 * while the other two call barFraction and radialOutline directly, without a sprite. All shapes
 * from those two functions are in fractions of the sprite, with y pointing up.
 */
#include "NodesTestSupport.h"

#include "engine/scene/ProgressTimer.h"

using namespace eng;
using nodes_test::NodesTest;
using nodes_test::record;

class ProgressTimerTest : public NodesTest {};

TEST_F(ProgressTimerTest, BarFromTheLeftShowsThePercentageOfTheSprite) {
    writePng("bar.png", 100, 20);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setAnchorPoint(Vec2::ZERO);
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));
    struct Case {
        float percentage;
        float right;
    } cases[] = {{0, 0}, {50, 50}, {100, 100}, {150, 100}};
    for (const Case& c : cases) {
        bar->setPercentage(c.percentage);
        auto drawn = record(bar);
        // An empty bar must emit no quad at all, so there is no vertex to index and the case ends
        // here.
        if (c.right == 0) {
            EXPECT_EQ(drawn.quadCount(), 0u);
            continue;
        }
        ASSERT_EQ(drawn.quadCount(), 1u) << c.percentage;
        const auto& v = drawn.calls[0].vertices;
        // Corners bottom-left, bottom-right, top-left, top-right; the full height is shown.
        EXPECT_FLOAT_EQ(v[0].x, 0);
        EXPECT_FLOAT_EQ(v[1].x, c.right);
        EXPECT_FLOAT_EQ(v[2].y - v[0].y, 20);
        EXPECT_FLOAT_EQ(v[0].u, 0);
        // The texture is cut, not squeezed: half of the 100 pixel sprite ends at u = 0.5. The 150
        // case is clamped, so it gives x = 100 and u = 1.
        EXPECT_FLOAT_EQ(v[1].u, c.right / 100);
        // The v coordinate runs downwards, so the bottom edge has 1 and the top edge 0.
        EXPECT_FLOAT_EQ(v[0].v, 1);
        EXPECT_FLOAT_EQ(v[2].v, 0);
    }
}

TEST_F(ProgressTimerTest, BarFractionGrowsFromItsMidpoint) {
    struct Case {
        Vec2 mid, rate;
        float pct;
        Rect expected;
    } cases[] = {
        {{1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {{0, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},
    };
    for (const Case& c : cases) {
        // The rate is the share of each axis that the percentage controls. With midpoint 1 and
        // rate 1, 25 percent gives width 0.25 starting at 0.75. A rate of 0 leaves that axis full,
        // as the width of the third case shows.
        Rect r = ProgressTimer::barFraction(c.mid, c.rate, c.pct);
        EXPECT_NEAR(r.getMinX(), c.expected.getMinX(), 1e-6);
        EXPECT_NEAR(r.getMinY(), c.expected.getMinY(), 1e-6);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-6);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-6);
    }
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
    std::vector<Vec2> quarter = ProgressTimer::radialOutline(Vec2(0.5f, 0.5f), 25, false);
    std::vector<Vec2> expected{{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}};
    ASSERT_EQ(quarter.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(quarter[i].fuzzyEquals(expected[i], 1e-5f)) << i;

    std::vector<Vec2> back = ProgressTimer::radialOutline(Vec2(0.5f, 0.5f), 25, true);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_TRUE(back[2].fuzzyEquals(Vec2(0, 1), 1e-5f)) << "counter-clockwise passes the top-left corner";
    EXPECT_TRUE(ProgressTimer::radialOutline(Vec2(0.5f, 0.5f), 0, false).empty());
    EXPECT_EQ(ProgressTimer::radialOutline(Vec2(0.5f, 0.5f), 100, false).size(), 7u) << "centre, top, 4 corners, top";
}
