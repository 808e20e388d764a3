/*
 * Drives a real dart game with simulated touches and stepped frames, and also checks its static
 * scoring and swing functions and the board picture. A throw goes press, LOADING, AIMING, release,
 * THROWN, then score, so a test presses first, steps until AIMING, sets the power or steers, and
 * only then lets go. The fixture turns game coordinates into screen touches and holds a small bot
 * whose finger state lasts from frame to frame. Scores are read only after waiting out the flight.
 */
#include <cmath>
#include <cstdlib>

#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/arcade/GameOpener.h"
#include "game/arcade/dart/miniGameDart.h"

namespace {
constexpr float kPi = 3.14159265f;

// Angles run counterclockwise from the right with y upwards, so polar(100, 90) is about (0, 100),
// straight above the centre.
eng::Vec2 polar(float r, float degrees) {
    return {r * std::cos(degrees * kPi / 180), r * std::sin(degrees * kPi / 180)};
}

class Dart : public GameOpener<miniGameDart, 7> {
protected:
    eng::Vec2 onScreen(eng::Vec2 p) { return game->convertToWorldSpace(p); }
    void press(eng::Vec2 p) { touch(eng::EventTouch::Phase::BEGAN, onScreen(p)); }
    void drag(eng::Vec2 p) { touch(eng::EventTouch::Phase::MOVED, onScreen(p)); }
    void release(eng::Vec2 p) { touch(eng::EventTouch::Phase::ENDED, onScreen(p)); }
    // Gives up quietly after limit frames, so a caller that depends on the state has to assert it
    // afterwards.
    void untilState(int state, int limit = 300) {
        for (int i = 0; i < limit && game->getDartState() != state; ++i) step();
    }

    // Holds the finger, steers the aim onto the bull and lets go when the power is nearly 0.
    void botStep() {
        if (game->getGameState() != MINI_GAME_PLAYING) return;
        eng::Vec2 finger{320, 200};
        if (!down_) {
            press(finger);
            down_ = true;
            return;
        }
        // While the dart is still flying in, the finger just stays down; steering begins once the
        // state is AIMING.
        if (game->getDartState() != miniGameDart::AIMING) return;
        eng::Vec2 wheel = game->getWheel()->getPosition();
        eng::Vec2 miss = game->getTargetCentre() - game->getAimPoint();
        float gap = miss.length();
        // Both conditions matter: the aim has to be on the bull, and the power low, because power
        // 1 throws the dart 120 away from the aim.
        if (gap < 2 && game->getPower() < 0.04f) {
            release(wheel);
            down_ = false;
            return;
        }
        // Knob offset that gives the speed closing the gap within a few frames.
        float speed = std::min(150.0f, gap * 8);
        float r = game->getWheel()->getContentSize().width / 2 - 40;
        // The 2/3 power undoes a wheel speed that grows with the 1.5 power of the knob offset. A
        // gap of 10 asks for speed 80, so d is about 0.66 r; from a gap of 18.75 upwards the speed
        // is capped at 150 and d equals r.
        float d = r * std::pow(speed / 150.0f, 2.0f / 3.0f);
        // Scaling miss by d / gap gives a vector of length d towards the target. A gap of 0 has no
        // direction and would divide by zero, so the knob goes to the middle instead.
        drag(gap > 0 ? wheel + miss * (d / gap) : wheel);
    }
    // Remembers between frames whether the bot's finger is down. A test that plays several games
    // must reset it, or the next game would start without a press.
    bool down_ = false;
};
}  // namespace

// Each ring owns its inner radius and not its outer one: 107.9 is still a single 20, 108 is
// already treble 60, and 196 is off the board. The bulls ignore the angle, as 25 at both 0 and 90
// degrees shows.
TEST_F(Dart, ScoresByRadiusAndSectorAtTheRingBoundaries) {
    struct Case { float r, degrees; int score; };
    // 90 degrees is the sector of 20.
    for (const Case& c : {Case{0, 0, 50}, Case{10.9f, 90, 50}, Case{11, 90, 25}, Case{15, 0, 25}, Case{19.9f, 90, 25},
                          Case{20, 90, 20}, Case{107.9f, 90, 20}, Case{108, 90, 60}, Case{115, 90, 60},
                          Case{122.9f, 90, 60}, Case{123, 90, 20}, Case{180.9f, 90, 20}, Case{181, 90, 40},
                          Case{190, 90, 40}, Case{195.9f, 90, 40}, Case{196, 90, 0}, Case{300, 90, 0},
                          Case{150, 270, 3}, Case{150, 180, 11}, Case{115, 0, 18}})
        EXPECT_EQ(miniGameDart::scoreAt(polar(c.r, c.degrees)), c.score) << c.r << " at " << c.degrees;

    // Sectors are 18 degrees wide, centred on multiples of 18, and own their lower edge. The one
    // around 0 wraps: 351 up to just below 9 gives 6, while 350.9 gives 10 and 9 gives 13.
    struct Sector { float degrees; int value; };
    for (const Sector& s : {Sector{0, 6}, Sector{8.9f, 6}, Sector{9, 13}, Sector{27, 4}, Sector{355, 6}, Sector{351, 6},
                            Sector{350.9f, 10}, Sector{359.99f, 6}, Sector{99, 5}})
        EXPECT_EQ(miniGameDart::sectorValueAt(s.degrees), s.value) << s.degrees;
}

// The board picture has its rings and sectors where the scoring reads them: singles in
// alternating cream and dark, trebles and doubles in alternating red and green, one colour
// per sector all the way out, and no ring colour beyond the double ring.
TEST_F(Dart, BoardPictureMatchesTheScoringRingsAndSectors) {
    open();
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("mini_dt_target_plant.png");
    ASSERT_NE(frame, nullptr);
    eng::Image atlas;
    ASSERT_TRUE(atlas.initWithFile(eng::FileUtils::getInstance()->fullPathForFilename("MiniGames/miniDart.png")));
    eng::Rect rect = frame->getRect();
    auto colour = [&](float r, float degrees) {
        eng::Vec2 p = polar(r, degrees);
        // Image rows count downwards while polar's y points up, so y is subtracted from the middle
        // of the frame.
        uint32_t rgba = atlas.pixelAt(static_cast<int>(rect.getMidX() + p.x), static_cast<int>(rect.getMidY() - p.y));
        return rgba;
    };
    // The nearest of the board's four colours, or -1 for anything else (rim, wires).
    enum { CREAM = 0, DARK = 1, RED = 2, GREEN = 3 };
    auto kindOf = [&](float r, float d) {
        uint32_t c = colour(r, d);
        static const int kColours[4][3] = {{0xff, 0xf6, 0xe0}, {0x5a, 0x4a, 0x78}, {0xff, 0x4b, 0x4b}, {0x7e, 0xd9, 0x57}};
        int rgb[3] = {int(c >> 24 & 0xff), int(c >> 16 & 0xff), int(c >> 8 & 0xff)};
        if ((c & 0xff) != 0xff) {  // stored the other way round
            rgb[0] = int(c & 0xff), rgb[1] = int(c >> 8 & 0xff), rgb[2] = int(c >> 16 & 0xff);
        }
        // The distance is the sum of the three channel differences. The closest two board colours,
        // dark and red, are 211 apart, so a pixel can be within 60 of one colour at most and the
        // order of the table doesn't matter.
        for (int k = 0; k < 4; ++k) {
            int dist = 0;
            for (int i = 0; i < 3; ++i) dist += std::abs(rgb[i] - kColours[k][i]);
            if (dist < 60) return k;
        }
        return -1;
    };
    for (int sector = 0; sector < 20; ++sector) {
        // Sector centres lie at multiples of 18 degrees, so samples 5 degrees to either side stay
        // 4 degrees clear of the edges at 9.
        float a = sector * 18.0f;
        int single = sector % 2 == 0 ? CREAM : DARK, ring = sector % 2 == 0 ? RED : GREEN;
        // Across the sector and just inside each ring's radii (3 px), the sector's colours.
        for (float d : {a - 5.0f, a, a + 5.0f}) {
            for (float r : {30.0f, 60.0f, 105.0f, 126.0f, 150.0f, 178.0f})
                EXPECT_EQ(kindOf(r, d), single) << "sector " << sector << " r " << r << " at " << d;
            for (float r : {111.0f, 115.5f, 120.0f, 184.0f, 188.5f, 193.0f})
                EXPECT_EQ(kindOf(r, d), ring) << "sector " << sector << " r " << r << " at " << d;
            // Radius 205 is 9 beyond the double ring's end at 196. Cream, dark or no match are all
            // accepted here; only the two ring colours would suggest points where none are given.
            int rim = kindOf(205, d);
            EXPECT_TRUE(rim != RED && rim != GREEN) << "sector " << sector << " rim at " << d;
        }
    }
    // Bull and outer bull differ from each other and from the singles around them.
    EXPECT_NE(kindOf(5, 45), kindOf(16, 45));
    EXPECT_NE(kindOf(16, 45), kindOf(60, 45));
}

// The factor gains 1.4 in each half minute, from 1 to 2.4 to 3.8, and then holds, so 90 seconds
// gives the same as 60.
TEST_F(Dart, PowerSwingSpeedsUpOverTheMinute) {
    struct Case { float t, factor; };
    for (const Case& c : {Case{0, 1}, Case{30, 2.4f}, Case{60, 3.8f}, Case{90, 3.8f}})
        EXPECT_NEAR(miniGameDart::swingFactor(c.t), c.factor, 1e-5) << c.t;
}

TEST_F(Dart, ATouchDuringTheFlyInAimsOnArrivalAndReleaseThrowsBySpread) {
    start();
    EXPECT_EQ(game->getDartState(), miniGameDart::LOADING);
    press({320, 200});
    EXPECT_TRUE(game->getWheel()->isVisible());
    EXPECT_EQ(game->getDartState(), miniGameDart::LOADING);
    untilState(miniGameDart::AIMING);
    ASSERT_EQ(game->getDartState(), miniGameDart::AIMING);
    EXPECT_LE((game->getAimPoint() - game->getTargetCentre()).length(), 156.5f);
    EXPECT_GE(game->getPower(), 0);
    EXPECT_LE(game->getPower(), 0.5f + 1.0f / 60);

    // Power 0: the dart lands on the aim.
    game->setPower(0);
    // The aim is saved before the release so that the landing point is compared with where the
    // dart was thrown from, not with a later aim.
    eng::Vec2 aim = game->getAimPoint();
    release({320, 200});
    EXPECT_EQ(game->getDartState(), miniGameDart::THROWN);
    EXPECT_FALSE(game->getWheel()->isVisible());
    EXPECT_NEAR((game->getLandingPoint() - aim).length(), 0, 1e-3);
    // The landing point is known at release but the points come when the flight ends, so the
    // expected score is taken now and compared after the wait.
    int expected = game->getResScore(game->getLandingPoint());
    wait(0.6f);
    EXPECT_EQ(game->getScore(), expected);
    EXPECT_EQ(game->getDartState(), miniGameDart::LOADING);

    // Power 1: 120 away.
    press({320, 200});
    untilState(miniGameDart::AIMING);
    game->setPower(1);
    aim = game->getAimPoint();
    release({320, 200});
    // Only the distance is checked, so the spread may go in any direction.
    EXPECT_NEAR((game->getLandingPoint() - aim).length(), 120, 0.5f);
}

class DartFrame : public Dart, public ::testing::WithParamInterface<eng::Size> {
protected:
    // GoogleTest runs the constructor before SetUp and already offers the parameter there, so the
    // frame size is set before a game is opened.
    DartFrame() { frameSize = GetParam(); }
};

TEST_P(DartFrame, PowerMarkerStaysInsideTheFrameThroughTheWholeSwing) {
    start();
    press({320, 200});
    untilState(miniGameDart::AIMING);
    ASSERT_EQ(game->getDartState(), miniGameDart::AIMING);
    eng::Sprite* marker = game->getPowerMarker();
    ASSERT_TRUE(marker->isVisible());
    eng::Size frame = eng::Director::getInstance()->getVisibleSize();
    // Proves that the requested size took effect; otherwise both parameters could be testing the
    // same frame.
    ASSERT_EQ(frame.height, GetParam().height);
    float lowest = frame.height, highest = 0;
    // Four seconds at the start's swing speed: the power runs up and down on both sides.
    for (int i = 0; i < 240; ++i) {
        step();
        eng::Size size = marker->getContentSize();
        // These are opposite corners in the marker's own space. A flip or quarter turn can swap
        // which is left or lower in the world, hence the min and max in the checks.
        eng::Vec2 a = marker->convertToWorldSpace({0, 0}), b = marker->convertToWorldSpace({size.width, size.height});
        ASSERT_GE(std::min(a.x, b.x), -0.01f) << "frame " << i;
        ASSERT_LE(std::max(a.x, b.x), frame.width + 0.01f) << "frame " << i;
        ASSERT_GE(std::min(a.y, b.y), -0.01f) << "frame " << i;
        ASSERT_LE(std::max(a.y, b.y), frame.height + 0.01f) << "frame " << i;
        lowest = std::min(lowest, marker->getWorldPosition().y);
        highest = std::max(highest, marker->getWorldPosition().y);
    }
    // Still a gauge: the mark travels nearly the whole height of the gauge dart.
    EXPECT_GT(highest - lowest, game->getGaugeDart()->getContentSize().height * 0.8f);
}

// The names come out as h960 and h1136, since GoogleTest wants test names that are unique and made
// of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(BothFrames, DartFrame, ::testing::Values(eng::Size{640, 960}, eng::Size{640, 1136}),
                         [](const auto& info) { return "h" + std::to_string(static_cast<int>(info.param.height)); });

TEST_F(Dart, SteeringNeverTakesTheAimBeyondTheOuterRing) {
    start();
    press({320, 300});
    untilState(miniGameDart::AIMING);
    drag({320 + 200, 300 + 50});
    EXPECT_NEAR(game->getWheelSpeed(), 150, 1e-3);
    // 240 frames at speed 150 would cover about 600, more than the board's full width, so the aim
    // has to meet the limit whatever its start.
    for (int i = 0; i < 240; ++i) {
        step();
        ASSERT_LE((game->getAimPoint() - game->getTargetCentre()).length(), 196 + 1e-3f);
    }
    // Being within the limit isn't enough: this shows that the aim really reached it and stays
    // there.
    EXPECT_NEAR((game->getAimPoint() - game->getTargetCentre()).length(), 196, 1e-2);
    // On the limit at power 0 the dart scores nothing.
    game->setPower(0);
    release({320, 300});
    wait(0.6f);
    EXPECT_EQ(game->getScore(), 0);
}

TEST_F(Dart, BotReachesTheTargetWithinTheMinute) {
    for (long seed : {41L, 42L}) {
        // Seeding before start() makes the random choices of each game repeatable.
        srand48(seed);
        results.clear();
        down_ = false;
        start();
        int frame = 0;
        // The cap of 62 seconds of frames ends the loop even if the game never does, and the state
        // check below then fails.
        for (; frame < 60 * 62 && game->getGameState() == MINI_GAME_PLAYING; ++frame) {
            botStep();
            step();
        }
        // The minute can run out with the finger held, and a touch left down would carry over into
        // the next seed's game.
        if (down_) release({320, 200});
        down_ = false;
        EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
        EXPECT_GE(game->getScore(), 400) << "seed " << seed;
        RecordProperty("dart_score", game->getScore());
        wait(4.5f);
        EXPECT_EQ(results, std::vector<int>{1});
        arcade()->closeMiniGames();
    }
}

TEST_F(Dart, ADartInFlightWhenTheGameEndsScoresNothing) {
    start();
    press({320, 200});
    untilState(miniGameDart::AIMING);
    // Straight at the bull.
    game->moveAimFocusTo(game->getTargetCentre());
    game->setPower(0);
    release({320, 200});
    // Leaving while the dart is in the air ends the game before the landing can be scored. The
    // last check shows that the throw itself was worth 50, so the 0 doesn't come from a miss.
    pressBack();
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
    wait(0.6f);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(game->getResScore(game->getLandingPoint()), 50);
}
