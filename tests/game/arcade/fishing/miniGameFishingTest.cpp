/*
 * Steps the fishing game frame by frame and checks the hook's swing, reel and return, the holding
 * and scoring of a fish, the times at which kinds appear, and that a simple bot can win. A test
 * either places fish by hand, so that the outcome of a shot is fixed, or seeds the random
 * generator, so that a random run repeats. The bot reads the game between steps and taps at most
 * once a frame. It carries the fish positions of one call over to the next, so it has to be called
 * once before every step.
 */
#include <cmath>
#include <cstdlib>
#include <map>

#include "game/arcade/GameOpener.h"
#include "game/arcade/fishing/miniGameFishing.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

class Fishing : public GameOpener<miniGameFishing, 5> {
protected:
    void shoot() { tapAt(game, {320, 300}); }
    eng::Vec2 hookCentre() const {
        eng::Rect r = game->getHookRealBoundary();
        return {r.getMidX(), r.getMidY()};
    }
    // A free fish of the kind standing still at p in the area.
    miniFishObj* fishAt(int kindIndex, eng::Vec2 p) {
        miniFishObj* fish = game->addFish(game->getKinds()[kindIndex].get());
        // Stopped before the opacity and position are set, so that no action still running moves
        // the fish off p or fades it.
        fish->stopAllActions();
        fish->setOpacity(255);
        fish->setPosition(p);
        return fish;
    }
    void clearFish() {
        // A copy of the list, so the loop does not depend on what fishDisappeared does to the
        // game's own one.
        auto fishes = game->getFishes();
        for (auto& f : fishes) f->fishDisappeared();
    }
    // The limit of 600 frames is 10 s. Running out of it is silent, so a test that needs the hook
    // swinging has to check the state itself.
    void stepUntilSwinging(int limit = 600) {
        for (int i = 0; i < limit && game->getHookState() != miniGameFishing::SWINGING; ++i) step();
    }

    // Shoots when the hook's line, reeled out at its speed, meets a free fish where it will be.
    void botStep() {
        if (game->getGameState() != MINI_GAME_PLAYING || game->getHookState() != miniGameFishing::SWINGING) {
            // Positions from before a shot are many frames old. Divided by a single frame's time
            // they would give far too high a speed, so they are dropped.
            last_.clear();
            return;
        }
        eng::Vec2 pivot{320, miniGameFishing::kAreaHeight + 75};
        eng::Vec2 dir = hookCentre() - pivot;
        dir = dir / dir.length();
        std::map<const miniFishObj*, eng::Vec2> now;
        bool fire = false;
        for (const auto& fish : game->getFishes()) {
            if (fish->getState() != miniFishObj::FREE || fish->getOpacity() < 200) continue;
            eng::Vec2 p = fish->getPosition();
            now[fish.get()] = p;
            auto seen = last_.find(fish.get());
            // Speed comes from the move since the last frame: 2 units in 1/60 s is 120 a second. A
            // fish seen for the first time counts as standing still.
            eng::Vec2 v = seen == last_.end() ? eng::Vec2() : (p - seen->second) / kDt;
            // Keeps the divisions by dir.y below away from zero. The position is stored before
            // this, so the speed is known on the next frame all the same.
            if (dir.y > -0.2f) continue;
            // Distance along the line to the fish's height, less what already hangs out. With the
            // fish 400 below the pivot and dir (0.6, -0.8) that is 500; a hook 100 out has 400 to
            // go, which takes 0.8 s at 500 a second. The line then crosses that height at x = 320
            // + 300 = 620.
            float along = (p.y - pivot.y) / dir.y - (hookCentre() - pivot).length();
            float t = along / miniGameFishing::kReelSpeed;
            if (t <= 0) continue;
            float hookX = pivot.x + dir.x * (pivot.y - p.y) / -dir.y;
            // Only the sideways speed is used. A fish 100 wide must be within 30 of the crossing
            // point when the hook gets there.
            if (std::fabs(p.x + v.x * t - hookX) < fish->getContentSize().width * 0.3f) fire = true;
        }
        // Replaced as a whole, so fish that have left the game drop out of the map.
        last_ = now;
        if (fire) shoot();
    }
    // Positions on the previous frame. The pointers serve as keys and are not followed.
    std::map<const miniFishObj*, eng::Vec2> last_;
};
}  // namespace

TEST_F(Fishing, LoadsItsKindsFromTheLevelData) {
    open();
    ASSERT_EQ(game->getKinds().size(), 8u);
    EXPECT_EQ(game->getKinds()[0]->score, 10);
    EXPECT_EQ(game->getKinds()[4]->moveType, 1);
}

TEST_F(Fishing, HookSwingsSeventyDegreesASecondBetweenFiftyEachWay) {
    start();
    game->setAngle(0);
    step();
    float a = game->getAngle();
    EXPECT_NEAR(std::fabs(a), 70 * kDt, 1e-3);
    float lowest = 0, highest = 0;
    // Four seconds at 70 degrees a second is 280 degrees of travel. Reaching both ends from the
    // middle takes at most about 150, so both limits are met whichever way the swing starts.
    for (int i = 0; i < 240; ++i) {
        step();
        lowest = std::min(lowest, game->getAngle());
        highest = std::max(highest, game->getAngle());
    }
    EXPECT_FLOAT_EQ(highest, 50);
    EXPECT_FLOAT_EQ(lowest, -50);
}

TEST_F(Fishing, AnEmptyHookTurnsBackAtTheBottomAndTapsWhileOutAreIgnored) {
    start();
    clearFish();
    game->setAngle(0);
    shoot();
    EXPECT_EQ(game->getHookState(), miniGameFishing::GOING_OUT);
    float angle = game->getAngle();
    step(10);
    float length = game->getRopeLength();
    shoot();
    EXPECT_EQ(game->getHookState(), miniGameFishing::GOING_OUT);
    step();
    EXPECT_NEAR(game->getRopeLength(), length + 500 * kDt, 1e-3);
    while (game->getHookState() == miniGameFishing::GOING_OUT) step();
    EXPECT_EQ(game->getHookState(), miniGameFishing::COMING_BACK);
    // It turns on the first frame its box dips below 100, and the swing stayed where it was.
    EXPECT_LT(game->getHookRealBoundary().getMinY(), 100);
    // One frame earlier the box was not yet below 100, so it can be at most one frame's reeling,
    // about 8.3, past it.
    EXPECT_GT(game->getHookRealBoundary().getMinY(), 100 - 500 * kDt - 1e-3f);
    EXPECT_FLOAT_EQ(game->getAngle(), angle);
    stepUntilSwinging();
    EXPECT_EQ(game->getHookState(), miniGameFishing::SWINGING);
    EXPECT_FLOAT_EQ(game->getRopeLength(), game->getRopeBaseLength());
    EXPECT_EQ(game->getScore(), 0);

    // Swung to the side, it turns back 15 from the edge.
    clearFish();
    game->setAngle(50);
    shoot();
    while (game->getHookState() == miniGameFishing::GOING_OUT) step();
    eng::Rect r = game->getHookRealBoundary();
    EXPECT_TRUE(r.getMinX() < 15 || r.getMaxX() > 640 - 15 || r.getMinY() < 100);
}

TEST_F(Fishing, TheHookHoldsOneFishPausesAndScoresItWhenBack) {
    start();
    clearFish();
    game->setAngle(0);
    miniObjFishingInfo* kind = game->getKinds()[1].get();
    miniFishObj* first = fishAt(1, {320, 500});
    miniFishObj* second = fishAt(2, {320, 380});
    // The fish is still read after the game has let go of it, so the test holds its own reference.
    eng::RefPtr<miniFishObj> keep(first);
    shoot();
    while (game->getHookState() == miniGameFishing::GOING_OUT) step();
    EXPECT_EQ(game->getHookState(), miniGameFishing::PAUSING);
    EXPECT_EQ(game->getHookedFish(), first);
    EXPECT_EQ(first->getState(), miniFishObj::HOOKED);
    EXPECT_EQ(first->getParent(), game->getHook());
    step(8);
    EXPECT_EQ(game->getHookState(), miniGameFishing::COMING_BACK);
    // Drawn back past another fish, it takes nothing more.
    second->setPosition(hookCentre() + eng::Vec2(0, 40));
    stepUntilSwinging();
    EXPECT_EQ(second->getState(), miniFishObj::FREE);
    EXPECT_EQ(game->getScore(), kind->score);
    EXPECT_EQ(game->getHookedFish(), nullptr);
    wait(0.4f);
    EXPECT_EQ(first->getState(), miniFishObj::GONE);
    EXPECT_EQ(kind->onScreen, 0);
    EXPECT_GE(kind->nextInterval, kind->addInterval);
    EXPECT_LE(kind->nextInterval, kind->addInterval * 1.2f + 1e-4f);

    // An empty hook coming back still takes a fish it meets, without a pause.
    shoot();
    while (game->getHookState() == miniGameFishing::GOING_OUT) step();
    EXPECT_EQ(game->getHookedFish(), second);
}

TEST_F(Fishing, KindsComeAtTheirTimeOneAtATimeAndUncaughtFishScoreNothing) {
    srand48(21);
    start();
    miniObjFishingInfo* jelly = game->getKinds()[4].get();
    ASSERT_FLOAT_EQ(jelly->showTime, 10);
    float firstSeen = -1;
    for (int i = 0; i < 60 * 20 && game->getGameState() == MINI_GAME_PLAYING; ++i) {
        step();
        std::map<const miniObjFishingInfo*, int> perKind;
        for (const auto& fish : game->getFishes()) ++perKind[fish->getFishInfo()];
        for (const auto& [kind, n] : perKind) ASSERT_EQ(n, 1);
        if (firstSeen < 0 && perKind.count(jelly)) firstSeen = game->getElapsed();
    }
    // Due at 10 s, the kind has to show on the first frame past that time, which leaves a window
    // of one frame.
    EXPECT_GT(firstSeen, 10);
    EXPECT_LE(firstSeen, 10 + kDt + 1e-4f);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(miniFishObj::swimSeconds(0, 100, 0, 100), 100);
}

TEST_F(Fishing, BotReachesTheTargetWithinTheMinute) {
    for (long seed : {31L, 32L}) {
        srand48(seed);
        // Emptied for each seed, since the check below expects exactly one result.
        results.clear();
        start();
        int frame = 0;
        // The cap of 62 s is a little over the minute, so a game that never ends fails the check
        // below instead of hanging the test.
        for (; frame < 60 * 62 && game->getGameState() == MINI_GAME_PLAYING; ++frame) {
            botStep();
            step();
        }
        EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
        EXPECT_GE(game->getScore(), 500) << "seed " << seed;
        RecordProperty("fishing_score", game->getScore());
        wait(4.5f);
        EXPECT_EQ(results, std::vector<int>{1});
        arcade()->closeMiniGames();
    }
}
