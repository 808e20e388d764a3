/*
 * Pins down when timers, per-frame updates and posted tasks run, by feeding the scheduler chosen
 * time steps and logging which callbacks fired. Most tests own a local Scheduler and use the
 * addresses of local ints as targets, which serve only as keys. The last one goes through the
 * director's main loop instead, to cover timers that belong to a node. Times are in seconds, and
 * nothing fires outside an update.
 */
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

using namespace eng;

namespace {

// 1/60 has no exact binary form, so the exact frame numbers below also require that rounding does
// not push a timer one frame late.
constexpr float kFrame = 1.0f / 60.0f;
constexpr unsigned kForever = Scheduler::kRepeatForever;

struct TimerCase {
    const char* name;
    float interval;
    // Counts the runs after the first, so 2 means three runs in all.
    unsigned repeat;
    // When set, it stands in for the first interval: a delay of 1 s with an interval of 0.25 s
    // fires on frames 60 and 75.
    float delay;
    std::vector<int> firesOnFrames;  // 1-based frame numbers within 200 frames of 1/60 s
};

const TimerCase kTimerCases[] = {
    {"one second, forever", 1.0f, kForever, 0, {60, 120, 180}},
    {"half second, three runs in all", 0.5f, 2, 0, {30, 60, 90}},
    {"once after a delay", 0, 0, 1.0f, {60}},
    {"delay, then interval", 0.25f, 1, 1.0f, {60, 75}},
    {"every frame, bounded", 0, 2, 0, {1, 2, 3}},
};

}  // namespace

TEST(Scheduler, TimersFireOnTheStepThatCrossesTheirTime) {
    for (const TimerCase& c : kTimerCases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        int target = 0;
        int frame = 0;
        std::vector<int> fired;
        // The callback captures frame by reference, so it records the value the loop below has
        // reached.
        scheduler.schedule([&](float) { fired.push_back(frame); }, &target, c.interval, c.repeat, c.delay, false, "t");
        for (frame = 1; frame <= 200; ++frame) scheduler.update(kFrame);
        EXPECT_EQ(fired, c.firesOnFrames);
        // Bounded timers have all finished within the 200 frames and must have removed themselves.
        EXPECT_EQ(scheduler.isScheduled("t", &target), c.repeat == kForever);
    }
}

TEST(Scheduler, ALongStepFiresOncePerIntervalCrossedWithoutDrift) {
    Scheduler scheduler;
    int target = 0, fires = 0;
    // The callback receives the interval, not the length of the step: 3.5 s gives three calls of 1
    // s each.
    scheduler.schedule([&](float dt) { ++fires; EXPECT_FLOAT_EQ(dt, 1.0f); }, &target, 1.0f, false, "t");
    scheduler.update(3.5f);
    EXPECT_EQ(fires, 3);
    scheduler.update(0.5f);
    EXPECT_EQ(fires, 4) << "the half second left over counts toward the next tick";
}

TEST(Scheduler, PausedTargetsNeitherFireNorAccumulate) {
    Scheduler scheduler;
    int a = 0, b = 0, firesA = 0, firesB = 0, updates = 0;
    scheduler.schedule([&](float) { ++firesA; }, &a, 1.0f, false, "t");
    scheduler.schedule([&](float) { ++firesB; }, &b, 1.0f, true, "t");
    scheduler.scheduleUpdate([&](float) { ++updates; }, &a, 0, false);
    // Quarter seconds are exact in floats: a gathers 0.75 s, ignores the 5 s spent paused, and
    // reaches exactly 1 s with the last 0.25 s.
    scheduler.update(0.75f);
    scheduler.pauseTarget(&a);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    scheduler.update(5.0f);
    EXPECT_EQ(firesA, 0);
    EXPECT_EQ(updates, 1);
    scheduler.resumeTarget(&a);
    scheduler.resumeTarget(&b);
    scheduler.update(0.25f);
    EXPECT_EQ(firesA, 1);
    EXPECT_EQ(firesB, 0) << "b started paused and has had only 0.25 s";
    EXPECT_EQ(updates, 2);
}

TEST(Scheduler, CallbacksMayUnscheduleAndScheduleAnything) {
    Scheduler scheduler;
    int target = 0;
    std::vector<std::string> calls;
    // "self" removes itself, "killer" removes "victim" (due later the same frame), "spawner"
    // adds "child", which starts next frame, and re-schedules its own key (interval only).
    scheduler.schedule([&](float) { calls.push_back("self"); scheduler.unschedule("self", &target); }, &target, 0,
                       false, "self");
    scheduler.schedule([&](float) { calls.push_back("killer"); scheduler.unschedule("victim", &target); }, &target, 0,
                       false, "killer");
    scheduler.schedule([&](float) { calls.push_back("victim"); }, &target, 0, false, "victim");
    scheduler.schedule(
        [&](float) {
            calls.push_back("spawner");
            scheduler.schedule([&](float) { calls.push_back("child"); }, &target, 0, false, "child");
            // Scheduling an existing key changes its interval but keeps the old callback, so
            // "replaced" never shows up in the log.
            scheduler.schedule([&](float) { calls.push_back("replaced"); }, &target, 0, false, "spawner");
        },
        &target, 0, false, "spawner");
    scheduler.update(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer", "spawner"}));
    calls.clear();
    scheduler.update(kFrame);
    // On this frame the spawner schedules "child" again, which leaves the one already waiting in
    // place, so it runs once.
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "spawner", "child"}));

    // A callback that clears all of its target's timers, its own included.
    calls.clear();
    // Scheduled last, so the other three still run before it on the first update. The second
    // update then has nothing left to call.
    scheduler.schedule([&](float) { calls.push_back("wipe"); scheduler.unscheduleAllForTarget(&target); }, &target,
                       0, false, "wipe");
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "spawner", "child", "wipe"}));
}

TEST(Scheduler, PerFrameUpdatesRunByPriorityThenInSchedulingOrder) {
    Scheduler scheduler;
    int targets[4];
    std::vector<int> order;
    const int priorities[4] = {5, -1, 0, -1};
    for (int i = 0; i < 4; ++i)
        scheduler.scheduleUpdate([&order, i](float) { order.push_back(i); }, &targets[i], priorities[i], false);
    scheduler.update(kFrame);
    // Lower priorities run first and equal ones in scheduling order: targets 1 and 3 at -1, then 2
    // at 0, then 0 at 5.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 0}));

    // Unscheduling a later update from an earlier one stops it this frame.
    order.clear();
    // For per-frame updates, scheduling the same target again does replace the callback, and moves
    // it behind target 3, which has the same priority.
    scheduler.scheduleUpdate([&](float) { order.push_back(9); scheduler.unscheduleUpdate(&targets[2]); }, &targets[1],
                             -1, false);
    scheduler.update(kFrame);
    EXPECT_EQ(order, (std::vector<int>{3, 9, 0}));
}

TEST(Scheduler, TasksPostedFromOtherThreadsRunOnTheNextUpdate) {
    Scheduler scheduler;
    std::vector<int> seen;
    std::vector<std::thread> workers;
    // The threads only post; the tasks themselves run inside update() on this thread, so seen
    // needs no lock.
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&scheduler, &seen, i] { scheduler.performFunctionInMainThread([&seen, i] { seen.push_back(i); }); });
    for (auto& w : workers) w.join();
    EXPECT_TRUE(seen.empty());
    scheduler.update(kFrame);
    // The order of posting depends on how the threads were run, so only the set of values is
    // compared.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SceneTest, ATimerMayDestroyItsOwnNode) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    int later = 0;
    {
        Node* node = Node::create();
        scene->addChild(node);
        AutoreleasePool::getInstance().clear();  // the scene is now the only owner
        // Removal drops the last reference, so the node is destroyed while its own callback is
        // still running. The callback must not touch the node after that.
        node->schedule([node](float) { node->removeFromParent(); }, "die");
        node->schedule([&later](float) { ++later; }, "after");
    }
    step(kFrame, 3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(later, 0) << "the dead node's other timer never runs";
}
