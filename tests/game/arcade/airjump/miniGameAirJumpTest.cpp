#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/event/Accelerometer.h"
#include "engine/scene/MenuItemImage.h"
#include "game/arcade/GameOpener.h"
#include "game/arcade/airjump/miniGameAirJump.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

class AirJump : public GameOpener<miniGameAirJump, 3> {
protected:
    void TearDown() override {
        eng::Accelerometer::getInstance()->setAcceleration(0, 0, 0);
        GameOpener::TearDown();
    }
    // No items now or later but the test's own: the climber only has its own hop.
    void emptySky() {
        game->getGroups().clear();
        sweep();
    }
    // Removes every item the test did not add (a group chosen in advance still comes once).
    void sweep() {
        for (const auto& item : game->getItems())
            if (std::find(mine_.begin(), mine_.end(), item.get()) == mine_.end()) item->setState(miniAirJumpObj::FINISHED);
        game->onMoveGameObjs(0);
    }
    void stepEmpty(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            sweep();
            step();
        }
    }
    miniAirJumpObj* add(int16_t type) {
        miniAirJumpObj* item = game->addItem(type, game->getCharacter()->getPosition());
        mine_.push_back(item);
        return item;
    }
    std::vector<const miniAirJumpObj*> mine_;
    void firstTouch() { tapAt(game, {320, 300}); }
    static void tiltTo(float t) { eng::Accelerometer::getInstance()->setAcceleration(t * 60 / 57.29578, 0, 0); }

    // The first moment, rising or falling as now, that the climber is dy above where it is
    // with its x within reach of dx at full tilt; -1 when there is none.
    float timeTo(float dy, float dx) const {
        auto reachable = [dx](float t) { return t > 0 && std::fabs(dx) <= 900 * t + 50; };
        if (game->getRocketTime() > 0) return dy > 0 && reachable(dy / 1500) ? dy / 1500 : -1;
        float v = game->getVerticalSpeed();
        float disc = v * v - 2000 * dy;
        if (disc < 0) return -1;
        float early = (v - std::sqrt(disc)) / 1000, late = (v + std::sqrt(disc)) / 1000;
        if (reachable(early)) return early;
        return reachable(late) ? late : -1;
    }
    // Tilts towards the item the climber can reach first, at the pace that arrives on time;
    // it never touches the screen after the first hop.
    void botStep() {
        eng::Vec2 me = game->getCharacter()->getPosition();
        float bestT = 1e9f, gap = 0;
        for (const auto& item : game->getItems()) {
            if (item->getState() != miniAirJumpObj::WAITING) continue;
            eng::Vec2 p = item->getPosition();
            // Caught within 85: aim for the moment the climber is 70 from its height.
            float dy = p.y - me.y;
            float dx = p.x - me.x;
            float t = timeTo(dy - std::clamp(dy, -70.0f, 70.0f), dx);
            if (t < 0) continue;
            if (t < bestT) {
                bestT = t;
                gap = dx;
            }
        }
        float t = bestT < 1e8f ? std::clamp(gap / std::max(bestT, 0.1f) / 900, -1.0f, 1.0f) : 0;
        tiltTo(std::fabs(t) < 0.12f ? 0 : t);
    }
    // Puts a star under a falling climber so that a test can run as long as it likes.
    void keepAloft() {
        if (game->getVerticalSpeed() < 0) game->addItem(miniAirJumpObj::STAR, game->getCharacter()->getPosition());
    }
    void stepAloft(int frames) {
        for (int i = 0; i < frames; ++i) {
            keepAloft();
            step();
        }
    }
};
}  // namespace

TEST_F(AirJump, CameraHoldsTheClimberBetweenItsScrollLines) {
    struct Case { float y, dy, height, floor, screenY, scroll; };
    for (const Case& c : {Case{450, 100, 800, 200, 500, 50}, Case{500, 25, 900, 200, 500, 25},
                          Case{300, 10, 500, 200, 310, 0}, Case{210, -30, 1000, 200, 200, -20},
                          Case{210, -30, 400, 200, 180, 0}, Case{210, -30, 401, 200, 200, -20}}) {
        miniGameAirJump::Camera view = miniGameAirJump::camera(c.y, c.dy, c.height, c.floor);
        EXPECT_FLOAT_EQ(view.y, c.screenY) << c.y << " + " << c.dy << " at " << c.height;
        EXPECT_FLOAT_EQ(view.scroll, c.scroll) << c.y << " + " << c.dy << " at " << c.height;
    }
    struct Fall { float v, next; };
    for (const Fall& f : {Fall{800, 800 - 1000 * kDt}, Fall{0, -1000 * kDt}, Fall{-490, -500}, Fall{-500, -500}})
        EXPECT_FLOAT_EQ(miniGameAirJump::fallSpeed(f.v, kDt), f.next) << f.v;
}

TEST_F(AirJump, AnUntouchedGameWaitsWithoutTimeAndTheCloseButtonStillEndsIt) {
    start();
    wait(70);
    EXPECT_EQ(game->getGameState(), MINI_GAME_PLAYING);
    EXPECT_FALSE(game->isStarted());
    EXPECT_FLOAT_EQ(timeLeft(), 60);
    EXPECT_NEAR(game->getCharacter()->getPositionY(), 200, 5.5f);
    tap(game->getCloseButton());
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
    EXPECT_EQ(arcade()->getResult(), -1);
}

TEST_F(AirJump, WithoutItemsTheFirstHopFallsBackAndCrashesAtHeightHundred) {
    start();
    emptySky();
    float h0 = game->getCharacter()->getPositionY();
    firstTouch();
    EXPECT_TRUE(game->isStarted());
    EXPECT_FLOAT_EQ(game->getVerticalSpeed(), 800);
    float top = 0, last = 0;
    for (int i = 0; i < 600 && game->getGameState() == MINI_GAME_PLAYING; ++i) {
        stepEmpty();
        top = std::max(top, game->getHeight());
        last = game->getHeight();
    }
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
    EXPECT_TRUE(game->isCrashed());
    EXPECT_NEAR(top - h0, 320, 10);
    EXPECT_LE(last, 100);
    EXPECT_GT(last, 100 - 500 * kDt - 1e-3f);
}

TEST_F(AirJump, ARocketClimbsThreeThousandAndTheFloorFollowsTwoThousandBelowTheBest) {
    start();
    emptySky();
    firstTouch();
    float h0 = game->getHeight();
    add(miniAirJumpObj::ROCKET);
    stepEmpty();
    EXPECT_EQ(game->getScore(), 50);
    EXPECT_GT(game->getRocketTime(), 1.9f);
    // Halfway, a star hops the climber but the rocket goes on; a second rocket restarts it.
    stepEmpty(60);
    add(miniAirJumpObj::STAR);
    stepEmpty();
    EXPECT_EQ(game->getScore(), 60);
    stepEmpty();
    EXPECT_FLOAT_EQ(game->getVerticalSpeed(), 1500);
    float beforeSecond = game->getHeight();
    add(miniAirJumpObj::ROCKET);
    stepEmpty();
    EXPECT_GT(game->getRocketTime(), 1.9f);
    while (game->getRocketTime() > 0) stepEmpty();
    // The frame that caught it climbed at rocket speed too, and 2 s may end a frame late.
    EXPECT_NEAR(game->getHeight() - beforeSecond, 3000, 60);
    EXPECT_GT(game->getHeight() - h0, 4500);
    EXPECT_LE(game->getCharacter()->getPositionY(), 500);

    float best = 0, last = 0;
    while (game->getGameState() == MINI_GAME_PLAYING) {
        stepEmpty();
        best = std::max(best, game->getHeight());
        last = game->getHeight();
        ASSERT_GE(game->getFloorHeight(), best - 2000 - 1e-2f);
    }
    EXPECT_LE(last, best - 2100);
    EXPECT_GT(last, best - 2100 - 500 * kDt - 1e-2f);
}

TEST_F(AirJump, AHeldFingerSteersAtSixHundredAndSwitchesTheTiltOff) {
    start();
    emptySky();
    touch(eng::EventTouch::Phase::BEGAN, game->convertToWorldSpace({600, 300}));
    float x0 = game->getCharacter()->getPositionX();
    tiltTo(-1);
    stepAloft(1);
    EXPECT_FLOAT_EQ(game->getTilt(), 0);
    EXPECT_NEAR(game->getCharacter()->getPositionX() - x0, 600 * kDt, 1e-3);
    stepAloft(60);
    EXPECT_NEAR(game->getCharacter()->getPositionX(), 600, 3.01f);
    touch(eng::EventTouch::Phase::MOVED, game->convertToWorldSpace({700, 300}));
    stepAloft(30);
    EXPECT_FLOAT_EQ(game->getCharacter()->getPositionX(), 620);
    touch(eng::EventTouch::Phase::ENDED, game->convertToWorldSpace({700, 300}));
    tiltTo(-0.5f);
    stepAloft(2);
    EXPECT_FLOAT_EQ(game->getTilt(), -0.5f);
    float x = game->getCharacter()->getPositionX();
    stepAloft(1);
    EXPECT_NEAR(game->getCharacter()->getPositionX() - x, 600 * kDt * -0.5f * 1.5f, 1e-3);
    tiltTo(-1);
    stepAloft(120);
    EXPECT_FLOAT_EQ(game->getCharacter()->getPositionX(), 20);
    // A small tilt counts as none.
    tiltTo(0.08f);
    stepAloft(2);
    EXPECT_FLOAT_EQ(game->getTilt(), 0);
}

TEST_F(AirJump, GroupsArePlacedAheadOneLevelAtATime) {
    srand48(61);
    open();
    ASSERT_FALSE(game->getGroups().empty());
    // Built with the first group placed 150 above the climber's reference and one of level 2
    // chosen to come next.
    EXPECT_FALSE(game->getItems().empty());
    EXPECT_GT(game->getNextGroupHeight(), 150 + 100);
    EXPECT_EQ(game->getLevel(), 2);
    wait(2.3f);
    EXPECT_GE(game->getNextGroupHeight(), game->getHeight() + 1500);
    for (const auto& item : game->getItems()) {
        EXPECT_GE(item->getPositionX(), 320 - 300);
        EXPECT_LE(item->getPositionX(), 320 + 300);
    }
}

// The long seeded run with the tilt bot: it climbs, scores the target before the minute is
// up and the game ends by the timer or a fall, with every item either waiting or finished.
TEST_F(AirJump, TiltBotReachesTheTargetWithinTheMinute) {
    for (long seed : {71L, 72L}) {
        srand48(seed);
        results.clear();
        start();
        firstTouch();
        int frame = 0;
        for (; frame < 60 * 62 && game->getGameState() == MINI_GAME_PLAYING; ++frame) {
            botStep();
            step();
        }
        EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
        EXPECT_GE(game->getScore(), 4500) << "seed " << seed << " at " << frame / 60.0f << " s";
        RecordProperty("airjump_score", game->getScore());
        wait(4.5f);
        EXPECT_EQ(results, std::vector<int>{1});
        arcade()->closeMiniGames();
        tiltTo(0);
    }
}
