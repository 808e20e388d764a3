/*
 * Checks the flying game's physics, speed rules, spawning, scoring, crash and scrolling, then lets
 * a bot play whole seeded games. The rule tests set the bird, the timer or the objects by hand and
 * call the game directly, so the expected numbers can be worked out exactly. The long runs
 * alternate one bot decision with one step and look at objects as they appear. Time moves only
 * through steps, so calls made between two steps see the same instant.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "FlyBirdBot.h"
#include "game/arcade/GameOpener.h"
#include "game/arcade/flybird/miniGameFlyBird.h"

namespace {
class FlyBird : public GameOpener<miniGameFlyBird, 2> {
protected:
    // Steps until the first playing frame has run.
    void toFirstPlayingFrame() {
        open();
        while (game->getGameState() != MINI_GAME_PLAYING) step();
        // The state can turn to playing on a step that has not spawned anything yet; one more step
        // makes sure there is a first object.
        if (game->getObjects().empty()) step();
    }
    void hop() { tapAt(game, {320, 300}); }
};
constexpr float kDt = 1.0f / 60.0f;
}  // namespace

TEST_F(FlyBird, HopAndGravityPerFrame) {
    toFirstPlayingFrame();
    game->getBird()->setPositionY(600);
    hop();
    // A hop sets the speed to 600 and does not add to the speed the bird had.
    EXPECT_FLOAT_EQ(game->getVerticalSpeed(), 600);
    // Each frame gravity takes 1000 dt off first, then the bird moves by the new speed.
    float y = 600, v = 600;
    for (int frame = 1; frame <= 5; ++frame) {
        step();
        // Frame 1: v = 600 - 16.67 = 583.33, then y = 600 + 9.72 = 609.72. Moving before slowing
        // down would give 610 and miss the tolerance.
        v -= 1000 * kDt;
        y += kDt * v;
        EXPECT_NEAR(game->getVerticalSpeed(), v, 1e-3) << frame;
        EXPECT_NEAR(game->getBird()->getPositionY(), y, 1e-2) << frame;
    }
    // It points along its path: climbing means a negative (counter-clockwise) rotation.
    EXPECT_LT(game->getBird()->getRotation(), 0);

    // Above the ceiling (H - 120) a hop is refused; just below it is taken.
    EXPECT_FLOAT_EQ(game->getJumpCeiling(), 1136 - 120);
    game->getBird()->setPositionY(game->getJumpCeiling() + 1);
    float before = game->getVerticalSpeed();
    hop();
    EXPECT_FLOAT_EQ(game->getVerticalSpeed(), before);
    game->getBird()->setPositionY(game->getJumpCeiling() - 1);
    hop();
    EXPECT_FLOAT_EQ(game->getVerticalSpeed(), 600);
}

TEST_F(FlyBird, WorldSpeedRules) {
    struct Case { float speed, dt, next; };
    // Below 120 the speed grows by 50 a second, from 120 on by the second argument. The rate is
    // chosen by the speed before the step, so 119 goes to 124 in 0.1 s. The limit works the same
    // way: 500 still grows to 510, and only a speed already above 500 is set back to it.
    for (const Case& c : {Case{50, 1, 100}, Case{119, 0.1f, 124}, Case{120, 1, 130}, Case{499, 1, 509},
                          Case{500, 1, 510}, Case{510, kDt, 500}})
        EXPECT_FLOAT_EQ(miniGameFlyBird::nextSpeed(c.speed, 10, c.dt), c.next) << c.speed;
}

TEST_F(FlyBird, FirstObjectComesOnTheFirstPlayingFrameJustOffScreen) {
    srand48(5);
    toFirstPlayingFrame();
    ASSERT_EQ(game->getObjects().size(), 1u);
    // The starting distance grows with the world speed: at a speed of 50 the object would start at
    // x = 790.
    EXPECT_NEAR(game->getObjects().front()->getPositionX(), 640 + 100 + game->getSpeed(), 1e-3);
    EXPECT_GE(game->getNextSpawnDistance(), 200);
    EXPECT_LE(game->getNextSpawnDistance(), 400);
}

TEST_F(FlyBird, CoinsScoreTenAndBombsCostThreeSecondsEach) {
    toFirstPlayingFrame();
    auto* coin = miniFlyBirdObj::create(miniFlyBirdObj::COIN, {300, 500});
    // Without the delegate, eating the object would not reach the game's score or timer.
    coin->setDelegate(game);
    game->getWorld()->addChild(coin);
    coin->onEatObj();
    // The coin is already HIT, so the second call must add nothing.
    coin->onEatObj();
    EXPECT_EQ(game->getScore(), 10);
    EXPECT_EQ(coin->getState(), miniFlyBirdObj::HIT);

    game->getTimerBar()->setCurTime(8);
    for (int i = 0; i < 2; ++i) {
        auto* bomb = miniFlyBirdObj::create(miniFlyBirdObj::BOMB, {300, 500});
        bomb->setDelegate(game);
        game->getWorld()->addChild(bomb);
        bomb->onEatObj();
    }
    // No step runs between setting the timer and this check, so 8 - 2 * 3 is exactly 2.
    EXPECT_FLOAT_EQ(timeLeft(), 2);
    EXPECT_EQ(game->getScore(), 10);

    // A bomb with 2 s left ends the game on the next frame.
    auto* last = miniFlyBirdObj::create(miniFlyBirdObj::BOMB, {300, 500});
    last->setDelegate(game);
    game->getWorld()->addChild(last);
    // High enough that the bird cannot reach the ground in the one frame that follows, so the
    // empty timer is what ends the game.
    game->getBird()->setPositionY(600);
    last->onEatObj();
    // The bomb itself only takes the time; the game notices the empty timer in its next step.
    EXPECT_EQ(game->getGameState(), MINI_GAME_PLAYING);
    step();
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
    EXPECT_TRUE(game->isCrashed());
}

TEST_F(FlyBird, FallingBelowTheGroundCrashesAndStopsTheBird) {
    toFirstPlayingFrame();
    int frames = 0;
    while (game->getGameState() == MINI_GAME_PLAYING && frames < 600) {
        step();
        ++frames;
    }
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
    EXPECT_TRUE(game->isCrashed());
    // From 600 with no hop the bird passes 140 after about 0.96 s.
    EXPECT_NEAR(frames / 60.0f, 0.96f, 0.05f);
    EXPECT_LT(game->getBird()->getPositionY(), 140);
    EXPECT_EQ(game->getBird()->getNumberOfRunningActions(), 0u);
    float v = game->getVerticalSpeed();
    hop();
    EXPECT_FLOAT_EQ(game->getVerticalSpeed(), v);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(arcade()->getResult(), -1);
}

TEST_F(FlyBird, BirdBobsDuringTheCountDown) {
    open();
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 120; ++i) {
        step();
        low = std::min(low, game->getBird()->getPositionY());
        high = std::max(high, game->getBird()->getPositionY());
    }
    EXPECT_EQ(game->getGameState(), MINI_GAME_WAITING);
    EXPECT_GE(low, 570 - 1);
    EXPECT_LE(high, 630 + 1);
    // Staying within the band would also hold for a bird that does not move; this asks for most of
    // the 60 between its ends.
    EXPECT_GT(high - low, 50);
}

TEST_F(FlyBird, StripsStayJoinedWhileScrolling) {
    open();
    // The game is still counting down; the test scrolls the strips itself, by up to 300 at a time.
    srand48(9);
    for (int i = 0; i < 400; ++i) {
        float d = static_cast<float>(drand48() * 300);
        game->onMoveFgPart(d);
        game->onMoveBgPart(d);
        float w = game->getGroundStripWidth();
        float a = game->getGroundStrip(0)->getPositionX(), b = game->getGroundStrip(1)->getPositionX();
        // The two strips take turns in front, so only the distance between them is fixed, not its
        // sign.
        ASSERT_NEAR(std::fabs(a - b), w, 1e-2) << i;
        // Neither strip may be left wholly beyond the left edge, or a gap would open on the right.
        ASSERT_GT(std::min(a, b), -w - 1e-3f) << i;
        std::vector<float> xs;
        for (const auto& s : game->getStarStrips()) xs.push_back(s->getPositionX());
        // After some wrapping, the order in the list is no longer the order on screen.
        std::sort(xs.begin(), xs.end());
        // Neighbouring star strips overlap by 1.
        float sw = game->getStarStrips()[0]->getContentSize().width - 1;
        ASSERT_NEAR(xs[1] - xs[0], sw, 1e-2);
        ASSERT_NEAR(xs[2] - xs[1], sw, 1e-2);
        // The game's own first and last markers must have followed the wrapping.
        ASSERT_FLOAT_EQ(game->getLastStar()->getPositionX(), xs[2]);
        ASSERT_FLOAT_EQ(game->getFirstStar()->getPositionX(), xs[0]);
    }
}

// The bot's minute is also the long seeded run: every object that shows up keeps the
// spawning rules (no bomb before 10 s, low heights only from 30 s on).
TEST_F(FlyBird, BotReachesTheTargetWithinTheMinute) {
    for (long seed : {1L, 4L}) {
        srand48(seed);
        results.clear();
        start();
        // Built after start, since the bot keeps the game pointer it is given.
        FlyBirdBot bot(game);
        // Objects are held so that a new one never reuses a seen one's address.
        std::map<const miniFlyBirdObj*, eng::RefPtr<miniFlyBirdObj>> seen;
        int frame = 0;
        for (; frame < 60 * 65 && game->getGameState() == MINI_GAME_PLAYING; ++frame) {
            bot.act();
            step();
            for (const auto& object : game->getObjects()) {
                // An object is checked once, on the frame it appears, because the rules depend on
                // the play time at its spawning.
                if (seen.count(object.get())) continue;
                seen[object.get()] = object;
                float t = game->getPlayTime();
                if (t <= 10) {
                    EXPECT_EQ(object->getObjType(), miniFlyBirdObj::COIN) << t;
                }
                if (t < 30) {
                    EXPECT_GE(object->getPositionY(), 300) << t;
                }
            }
        }
        EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
        EXPECT_GE(game->getScore(), 300) << "seed " << seed << " after " << frame / 60.0f << " s";
        EXPECT_EQ(game->getScore() % 10, 0);
        RecordProperty("flybird_score", game->getScore());
        wait(4.5f);
        EXPECT_EQ(results, std::vector<int>{1});
        arcade()->closeMiniGames();
    }
}
