// The timing contract: remainders carry over, zero durations finish at once, float frame
// times never cost a frame, and repeats do not drift.
#include <functional>

#include "ActionTestSupport.h"

namespace eng::test {
namespace {

using Timing = ActionFixture;

TEST_F(Timing, IntervalHandsBackTheUnusedTimeAndEndsOnExactlyOne) {
    Node* n = makeNode();
    ProbeAction* p = startOn(ProbeAction::create(0.5f), n);
    EXPECT_EQ(p->step(0.2f), 0.0f);
    EXPECT_EQ(p->step(0.2f), 0.0f);
    EXPECT_NEAR(p->step(0.25f), 0.15f, 1e-6);
    EXPECT_TRUE(p->isDone());
    ASSERT_EQ(p->progress.size(), 3u);
    EXPECT_NEAR(p->progress[0], 0.4f, 1e-6);
    EXPECT_NEAR(p->progress[1], 0.8f, 1e-6);
    EXPECT_EQ(p->progress[2], 1.0f);
    // A finished action passes further time straight through.
    EXPECT_EQ(p->step(0.1f), 0.1f);
    EXPECT_EQ(p->progress.size(), 3u);
}

TEST_F(Timing, ZeroDurationFinishesOnTheNextStepAndPassesTheWholeStepOn) {
    Node* n = makeNode();
    for (float dt : {0.0f, 0.016f}) {
        ProbeAction* p = startOn(ProbeAction::create(0), n);
        EXPECT_EQ(p->step(dt), dt);
        EXPECT_TRUE(p->isDone());
        EXPECT_EQ(p->progress, std::vector<float>{1.0f});
    }
    // Several zero-length actions and an instant all run within one step, and the next
    // action still receives the whole step.
    int calls = 0;
    ProbeAction* last = ProbeAction::create(0.5f);
    run(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++calls; }), ProbeAction::create(0), last, nullptr), n);
    steps(1, 0.1f);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(last->progress.size(), 1u);
    EXPECT_NEAR(last->progress[0], 0.2f, 1e-6);
}

TEST_F(Timing, CallFuncAfterAHalfSecondRunsOnTheStepThatCrossesIt) {
    const std::vector<std::function<FiniteTimeAction*()>> firsts = {
        [] { return DelayTime::create(0.5f); },
        [] { return MoveBy::create(0.5f, {10, 0}); },
        [] { return Sequence::create(DelayTime::create(0.2f), DelayTime::create(0.3f)); },
        [] { return EaseSineOut::create(MoveBy::create(0.5f, {10, 0})); },
        [] { return Repeat::create(DelayTime::create(0.1f), 5); },
    };
    // Frame times whose float value lies above (1/60, 1/30) and below (0.02) the true value.
    const struct { float dt; int expectedStep; } frames[] = {{1 / 60.0f, 30}, {1 / 30.0f, 15}, {0.02f, 25}, {0.1f, 5}};
    for (size_t i = 0; i < firsts.size(); ++i) {
        for (auto f : frames) {
            Node* n = makeNode();
            int step = 0, firedAt = -1;
            run(Sequence::create(firsts[i](), CallFunc::create([&] { firedAt = step; })), n);
            for (step = 1; step <= f.expectedStep + 5; ++step) manager().update(f.dt);
            EXPECT_EQ(firedAt, f.expectedStep) << "first action " << i << ", dt " << f.dt;
        }
    }
}

TEST_F(Timing, SequenceAndSpawnCarryTheRemainderIntoTheNextAction) {
    Node* n = makeNode();
    ProbeAction *a = ProbeAction::create(0.25f), *b = ProbeAction::create(0.5f);
    run(Sequence::create(a, b), n);
    steps(1, 0.3f);
    EXPECT_EQ(a->progress.back(), 1.0f);
    EXPECT_EQ(a->stops, 1);
    ASSERT_EQ(b->progress.size(), 1u);
    EXPECT_NEAR(b->progress[0], 0.1f, 1e-6);

    // A spawn lasts as long as its longest action and hands on what that one left over.
    ProbeAction *shortOne = ProbeAction::create(0.2f), *longOne = ProbeAction::create(0.5f);
    ProbeAction* after = ProbeAction::create(1.0f);
    Spawn* spawn = Spawn::create({shortOne, longOne});
    EXPECT_EQ(spawn->getDuration(), 0.5f);
    run(Sequence::create(ActionList{spawn, after}), n);
    steps(1, 0.3f);
    EXPECT_EQ(shortOne->progress.back(), 1.0f);
    EXPECT_TRUE(after->progress.empty());
    steps(1, 0.3f);
    EXPECT_EQ(longOne->progress.back(), 1.0f);
    ASSERT_EQ(after->progress.size(), 1u);
    EXPECT_NEAR(after->progress[0], 0.1f, 1e-6);
}

TEST_F(Timing, RepeatRestartsItsActionWithTheRemainder) {
    Node* n = makeNode();
    ProbeAction* inner = ProbeAction::create(0.1f);
    Repeat* rep = Repeat::create(inner, 3);
    EXPECT_NEAR(rep->getDuration(), 0.3f, 1e-6);
    startOn(rep, n);
    EXPECT_EQ(rep->step(0.25f), 0.0f);
    EXPECT_EQ(inner->starts, 3);
    EXPECT_EQ(inner->stops, 2);
    EXPECT_NEAR(inner->progress.back(), 0.5f, 1e-5);
    EXPECT_NEAR(rep->step(0.1f), 0.05f, 1e-6);
    EXPECT_TRUE(rep->isDone());
    EXPECT_EQ(inner->stops, 3);
}

// The count of callbacks after each step must follow the exact arithmetic: restarts keep
// the remainder, so nothing is lost or gained over a thousand periods.
TEST_F(Timing, RepeatsDoNotDriftOverAThousandPeriods) {
    const struct {
        float dt;
        float period;
        std::function<int(int)> expected;
    } cases[] = {
        {1 / 60.0f, 0.1f, [](int n) { return n / 6; }},
        // Binary fractions, so any drift shows as an exact miscount (3 steps per 8/3 period).
        {3 / 64.0f, 1 / 8.0f, [](int n) { return 3 * n / 8; }},
    };
    for (const auto& c : cases) {
        for (bool forever : {true, false}) {
            Node* n = makeNode();
            int count = 0;
            auto* body = Sequence::create(DelayTime::create(c.period), CallFunc::create([&] { ++count; }));
            if (forever) {
                run(RepeatForever::create(body), n);
            } else {
                run(Repeat::create(body, 1000), n);
            }
            int step = 1;
            for (; count < 1000; ++step) {
                manager().update(c.dt);
                if (count != c.expected(step)) break;
            }
            EXPECT_EQ(count, c.expected(step - 1)) << "dt " << c.dt << " at step " << step - 1;
            EXPECT_EQ(count, 1000);
            if (!forever) {
                EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(n), 0u);
            }
            manager().removeAllActionsFromTarget(n);
        }
    }
}

TEST_F(Timing, RepeatForeverRunsAZeroLengthActionOncePerStep) {
    Node* n = makeNode();
    int calls = 0;
    run(RepeatForever::create(CallFunc::create([&] { ++calls; })), n);
    steps(4, 1 / 60.0f);
    EXPECT_EQ(calls, 4);
}

TEST_F(Timing, SpeedScalesTimeAndItsRemainder) {
    Node* n = makeNode();
    int firedAt = -1, step = 0;
    run(Speed::create(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { firedAt = step; })), 2.0f), n);
    for (step = 1; step <= 40; ++step) manager().update(1 / 60.0f);
    EXPECT_EQ(firedAt, 30);

    Speed* slow = Speed::create(ProbeAction::create(0.1f), 0.5f);
    startOn(slow, n);
    EXPECT_EQ(slow->step(0.1f), 0.0f);
    EXPECT_NEAR(slow->step(0.2f), 0.1f, 1e-6);
}

}  // namespace
}  // namespace eng::test
