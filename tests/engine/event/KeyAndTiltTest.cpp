/*
 * Checks how key events and tilt readings travel through the dispatcher to listeners attached to
 * scene nodes. Keys are dispatched directly and logged by name, which shows their order and where
 * they stop. Tilt is set on the accelerometer and delivered by the Director's main loop, so that
 * test has to advance frames to receive anything.
 */
#include "EventTestScene.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/event/EventListenerKeyboard.h"

using namespace eng;

namespace {

static_assert(KeyCode::KEY_BACK == KeyCode::KEY_ESCAPE, "the back key and Escape are one key");

TEST_F(EventTestScene, KeysReachPressAndReleaseFrontMostFirstUntilStopped) {
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(back, 0);
    scene->addChild(front, 1);
    auto listen = [&](Node* node, const std::string& name, bool stops) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](KeyCode, Event*) { heard.push_back(name + ":pressed"); };
        l->onKeyReleased = [this, name, stops](KeyCode code, Event* e) {
            heard.push_back(name + (code == KeyCode::KEY_BACK ? ":back" : ":other"));
            // Only the release callback stops the event, and it logs first, so the stopping
            // listener itself still appears in the log.
            if (stops) e->stopPropagation();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
    };
    listen(back, "back", false);
    listen(front, "front", false);
    dispatcher->dispatchKey(KeyCode::KEY_ESCAPE, true);
    dispatcher->dispatchKey(KeyCode::KEY_ESCAPE, false);
    dispatcher->dispatchKey(KeyCode::KEY_A, false);
    EXPECT_EQ(take(), (Heard{"front:pressed", "back:pressed", "front:back", "back:back", "front:other", "back:other"}));

    // The old listener has to go first, or front would be heard twice for each key.
    dispatcher->removeEventListenersForTarget(front);
    listen(front, "front", true);
    dispatcher->dispatchKey(KeyCode::KEY_BACK, false);
    // Back's release listener is still registered, so its absence here is the work of
    // stopPropagation alone.
    EXPECT_EQ(take(), (Heard{"front:back"}));
}

TEST_F(EventTestScene, AccelerometerSendsTheSetTiltOncePerInterval) {
    std::vector<Acceleration> readings;
    Node* node = Node::create();
    scene->addChild(node);
    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create([&](Acceleration* a, Event*) { readings.push_back(*a); }), node);
    Accelerometer* acc = Accelerometer::getInstance();
    // Despite its name it takes a number of frames of 1/60 second each: 60 advance the clock by
    // one second.
    auto runSeconds = [](int frames) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.0f / 60, false);
    };

    runSeconds(30);
    EXPECT_TRUE(readings.empty()) << "nothing before it is enabled";

    acc->setAccelerometerInterval(0.1f);
    acc->setAccelerometerEnabled(true);
    acc->setAcceleration(0.25, -0.5, -1);
    runSeconds(60);
    // One second at an interval of 0.1 gives ten readings, although the tilt was set only once and
    // sixty frames ran.
    ASSERT_EQ(readings.size(), 10u);
    EXPECT_EQ(readings.back().x, 0.25);
    EXPECT_EQ(readings.back().y, -0.5);
    // Ten readings have nine gaps between them, and 9 * 0.1 = 0.9 seconds.
    EXPECT_NEAR(readings.back().timestamp - readings.front().timestamp, 0.9, 1e-4);

    acc->setAccelerometerEnabled(false);
    runSeconds(60);
    // The count stays at ten, so disabling stops the readings even though the listener remains
    // registered.
    EXPECT_EQ(readings.size(), 10u);
}

}  // namespace
