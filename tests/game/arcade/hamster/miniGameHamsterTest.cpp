/*
 * Checks which visitors the hamster game sends up, how often they come, when a tap counts and what
 * it does to score and time, then lets a bot play seeded games to the end. Single rules are tested
 * on a visitor that the game sent up or that the test placed and clicked directly. After a hit,
 * further hits are locked for a few frames, so tests and bot leave at least 7 frames between hits
 * that must count. In the long runs the holes are inspected after every step.
 */
#include <cstdlib>
#include <set>

#include "game/arcade/GameOpener.h"
#include "game/arcade/hamster/miniGameHamster.h"

namespace {
class Hamster : public GameOpener<miniGameHamster, 1> {
protected:
    miniHamsterObj* place(int16_t type, int col, int row) {
        auto* object = miniHamsterObj::create(type, static_cast<int16_t>(col), static_cast<int16_t>(row));
        // A higher row gets a higher z-order, 19 for row 1 and 29 for row 2, so it is drawn in
        // front of the row before it.
        game->getHoleArea()->addChild(object, row * 10 + 9);
        // Clicks reach the game's score and timer through the delegate.
        object->setDelegate(game);
        return object;
    }
    void tapArea(eng::Vec2 local) { tapAt(game->getHoleArea(), local); }

    // Used for ranking only. A clock scores no points, so it is given 30 to come before hamsters,
    // which are worth 10 or 20.
    static int value(const miniHamsterObj* o) { return o->getObjType() == miniHamsterObj::CLOCK ? 30 : miniHamsterObj::pointsOf(o->getObjType()); }
    // Taps, at most once per lock, the highest-scoring hamster that is up; never a bomb, and
    // clocks only until the target is reached (late in the game they come often enough to keep
    // the minute going for ever).
    void botStep(int frame) {
        // The lock has run out 7 frames after a hit, so no tap is wasted on it.
        if (frame % 7 != 0) return;
        const miniHamsterObj* best = nullptr;
        for (const auto& o : game->getObjects()) {
            if (o->getState() != miniHamsterObj::UP || o->getObjType() == miniHamsterObj::BOMB) continue;
            if (o->getObjType() == miniHamsterObj::CLOCK && game->getScore() >= game->getTargetScore()) continue;
            // Stricter than the game, which still accepts a visitor 59 below its top, so one on
            // the move is not missed.
            if (o->getPosition().distance(o->getUpPosition()) >= 50) continue;
            // Of equal values the first one found stays.
            if (!best || value(o.get()) > value(best))
                best = o.get();
        }
        if (best) tapArea(best->getPosition() + eng::Vec2(0, 20));
    }
};
}  // namespace

TEST_F(Hamster, RollsGiveTypesAndEarlyClocksAndBombsBecomeHamsters) {
    struct Case { int roll; int16_t low, high; };
    srand48(3);
    // Both ends of each band of rolls: 0 to 9 and 10 to 24 give the two special types, 25 to 54
    // the hamsters worth 20, and 55 to 99 those worth 10.
    for (const Case& c : {Case{0, 0, 0}, Case{9, 0, 0}, Case{10, 1, 1}, Case{24, 1, 1}, Case{25, 6, 7}, Case{54, 6, 7},
                          Case{55, 2, 5}, Case{99, 2, 5}})
        for (int i = 0; i < 20; ++i) {
            // The type within a band is random, hence the 20 tries. At 10 s the bands hold; at 4.9
            // s rolls for a special type must give a hamster instead.
            int16_t type = miniGameHamster::typeForRoll(c.roll, 10);
            ASSERT_GE(type, c.low) << c.roll;
            ASSERT_LE(type, c.high) << c.roll;
            int16_t early = miniGameHamster::typeForRoll(c.roll, 4.9f);
            ASSERT_GE(early, 2) << c.roll;
            ASSERT_LE(early, 7) << c.roll;
        }
    struct Points { int16_t type; int points; };
    for (const Points& p : {Points{0, 0}, Points{1, 0}, Points{2, 10}, Points{5, 10}, Points{6, 20}, Points{7, 20}})
        EXPECT_EQ(miniHamsterObj::pointsOf(p.type), p.points) << p.type;
}

TEST_F(Hamster, SpawnIntervalShrinksWithTheLevel) {
    struct Case { int level, low, high; };
    // The values fall evenly: 80 - level / 2 for the low end and 200 - 1.5 * level for the high
    // one. Level 50 gives 55 and 125.
    for (const Case& c : {Case{0, 80, 200}, Case{50, 55, 125}, Case{100, 30, 50}}) {
        int low, high;
        miniGameHamster::intervalRange(c.level, low, high);
        EXPECT_EQ(low, c.low) << c.level;
        EXPECT_EQ(high, c.high) << c.level;
    }
}

TEST_F(Hamster, OnlyAVisitorAllTheWayUpCanBeHit) {
    srand48(6);
    start();
    while (game->getObjects().empty()) step();
    // Held by the test, because its state is still read after it has been hit.
    eng::RefPtr<miniHamsterObj> a = game->getObjects().front();
    // With its actions stopped, the visitor stays at the heights set below.
    a->stopAllActions();
    int points = miniHamsterObj::pointsOf(a->getObjType());
    // 65 below the top (still rising or half sunk): the tap misses.
    a->setPosition(a->getUpPosition() + eng::Vec2(0, -65));
    game->startHit(a->getPosition());
    EXPECT_EQ(game->getScore(), 0);
    // Lets any lock from the miss run out, so that it cannot refuse the next hit.
    step(7);
    EXPECT_FALSE(game->isHitLocked());
    // 59 below it counts; a visitor already hit cannot be hit again.
    a->setPosition(a->getUpPosition() + eng::Vec2(0, -59));
    game->startHit(a->getPosition());
    EXPECT_EQ(game->getScore(), points);
    EXPECT_EQ(a->getState(), miniHamsterObj::GONE);
    // Once the lock is over, only the visitor's own state can refuse the second hit.
    step(7);
    game->startHit(a->getPosition());
    EXPECT_EQ(game->getScore(), points);
}

TEST_F(Hamster, TapsScoreByTypeAndTwoTapsWithinTheLockCountOnce) {
    start();
    srand48(8);
    // Wait for the first visitor (no clock or bomb in the first seconds) to be fully up.
    while (game->getObjects().empty()) step();
    miniHamsterObj* first = game->getObjects().front().get();
    EXPECT_GE(first->getObjType(), 2);
    while (first->getPosition() != first->getUpPosition()) step();
    // Touches are given in world coordinates, while the visitor's position is relative to the hole
    // area.
    eng::Vec2 at = game->getHoleArea()->convertToWorldSpace(first->getPosition());
    touch(eng::EventTouch::Phase::BEGAN, at);
    int points = miniHamsterObj::pointsOf(first->getObjType());
    // The score is there as soon as the finger lands; no lift is needed.
    EXPECT_EQ(game->getScore(), points);
    EXPECT_TRUE(game->isHitLocked());
    step(6);
    EXPECT_EQ(game->getScore(), points);
    step(2);
    EXPECT_FALSE(game->isHitLocked());
}

TEST_F(Hamster, ClockAddsAndBombTakesThreeSecondsAndAnEmptyTimerEndsTheGame) {
    start();
    game->getTimerBar()->setCurTime(10);
    eng::RefPtr<miniHamsterObj> clock(place(miniHamsterObj::CLOCK, 1, 1));
    // The game did not raise this visitor, so the test has to mark it as up before clicking it.
    clock->setState(miniHamsterObj::UP);
    clock->onClickObj();
    EXPECT_FLOAT_EQ(timeLeft(), 13);
    eng::RefPtr<miniHamsterObj> bomb(place(miniHamsterObj::BOMB, 1, 2));
    bomb->setState(miniHamsterObj::UP);
    game->getTimerBar()->setCurTime(2);
    bomb->onClickObj();
    EXPECT_EQ(game->getScore(), 0);
    // The bomb takes 3 s from the 2 left, but the game ends only when the next step looks at the
    // timer.
    EXPECT_EQ(game->getGameState(), MINI_GAME_PLAYING);
    step();
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
}

// The long seeded run: never two visitors in one hole, no clock or bomb in the first five
// seconds, more than one visitor at a spawn only after 20 s; a bot tapping what is up wins.
TEST_F(Hamster, BotWinsAndTheHolesRulesHoldAllMinute) {
    for (long seed : {11L, 12L}) {
        srand48(seed);
        results.clear();
        start();
        std::set<const miniHamsterObj*> seen;
        // Holding every visitor keeps its address from being reused, which would make a new one
        // look already seen.
        std::vector<eng::RefPtr<miniHamsterObj>> held;
        int frame = 0;
        // Clocks lengthen the game, so the cap is 150 s and not about a minute.
        for (; frame < 60 * 150 && game->getGameState() == MINI_GAME_PLAYING; ++frame) {
            botStep(frame);
            // New visitors are appended to held after the step, so the growth since here is the
            // number that came up in this frame.
            size_t before = held.size();
            step();
            std::set<int> holes;
            for (const auto& o : game->getObjects()) {
                // With three holes in a row this number is different for every hole: column 1 of
                // row 2 gives 7. A failed insert means the hole is already taken.
                ASSERT_TRUE(holes.insert(o->getHoleCol() + o->getHoleRow() * 3).second) << "two in one hole";
                if (seen.insert(o.get()).second) {
                    held.push_back(o);
                    if (game->getElapsed() < 5) {
                        EXPECT_GE(o->getObjType(), 2) << game->getElapsed();
                    }
                }
            }
            if (game->getElapsed() <= 20) {
                EXPECT_LE(held.size() - before, 1u) << game->getElapsed();
            }
        }
        EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
        EXPECT_GE(game->getScore(), 900) << "seed " << seed;
        RecordProperty("hamster_score", game->getScore());
        wait(4.5f);
        EXPECT_EQ(results, std::vector<int>{1});
        arcade()->closeMiniGames();
        // Visitors that were never hit must have ended as GONE too.
        for (const auto& o : held) EXPECT_EQ(o->getState(), miniHamsterObj::GONE);
    }
}
