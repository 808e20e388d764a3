/*
 * Checks which listeners hear a touch, in what order, and what happens when listeners or nodes
 * change while a finger is down. A began event goes through the listeners in priority order, and
 * those that claim it receive the later phases of that finger. The tests build small node trees,
 * send phases by hand and compare the log with the expected sequence. Several run a second touch
 * to show that the first left nothing behind.
 */
#include <functional>

#include "EventTestScene.h"

using namespace eng;
using Phase = EventTouch::Phase;

namespace {

// Non-claiming listeners all hear a began, so the log shows the dispatch order.
TEST_F(EventTestScene, OrderIsNegativeFixedThenFrontMostNodeThenPositiveFixed) {
    // a and b share z 0, so the one added later is in front. A child with negative z lies behind
    // its parent and one with positive z in front of it.
    Node* a = addListening(scene, "a", 0, false);
    addListening(a, "a-below", -1, false);
    addListening(a, "a-above", 1, false);
    addListening(scene, "b", 0, false);
    Node* c = addListening(scene, "c", -1, false);
    dispatcher->addEventListenerWithFixedPriority(recorder("fixed+3", false), 3);
    dispatcher->addEventListenerWithFixedPriority(recorder("fixed-1", false), -1);
    dispatcher->addEventListenerWithFixedPriority(recorder("fixed-5", false), -5);

    touch(Phase::BEGAN);
    // The fixed priorities -5 and -1 come first, then the nodes from front to back, and +3 last.
    EXPECT_EQ(take(), (Heard{"fixed-5:began", "fixed-1:began", "b:began", "a-above:began", "a:began",
                             "a-below:began", "c:began", "fixed+3:began"}));
    // Finishes this finger before the same id begins again below.
    touch(Phase::ENDED);

    // The order follows the tree as it is at dispatch time.
    scene->reorderChild(c, 5);
    touch(Phase::BEGAN);
    // Index 2 is the first place after the two negative priorities; c has moved there from behind
    // all the other nodes.
    EXPECT_EQ(take().at(2), "c:began");
}

TEST_F(EventTestScene, ClaimingAndSwallowing) {
    struct Case {
        bool frontClaims, frontSwallows;
        Heard expected;
    };
    const Case cases[] = {
        {true, true, {"front:began", "front:moved", "front:ended"}},
        {true, false, {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}},
        // Swallowing only hides touches the listener claims.
        {false, true, {"front:began", "back:began", "back:moved", "back:ended"}},
    };
    for (const Case& c : cases) {
        // Removing the nodes takes their listeners along, so each case starts with just its own
        // two.
        scene->removeAllChildren();
        addListening(scene, "back", 0, true);
        addListening(scene, "front", 1, c.frontClaims, c.frontSwallows);
        touch(Phase::BEGAN);
        touch(Phase::MOVED);
        touch(Phase::ENDED);
        EXPECT_EQ(take(), c.expected) << "claims " << c.frontClaims << " swallows " << c.frontSwallows;
        // After the end nobody hears stray moves of that finger.
        touch(Phase::MOVED);
        EXPECT_TRUE(take().empty());
    }
}

TEST_F(EventTestScene, FingersGoToTheirOwnClaimers) {
    Node* left = addListening(scene, "left", 1, true, true);
    addListening(scene, "right", 0, true, true);
    // left is in front, claims and swallows, so right hears nothing of finger 0.
    touch(Phase::BEGAN, 0);
    // The front node stops hearing: the second finger lands on the one behind.
    dispatcher->pauseEventListenersForTarget(left);
    touch(Phase::BEGAN, 1);
    // Resumed before the moves, yet left gets no part of finger 1, whose claim was settled at its
    // began.
    dispatcher->resumeEventListenersForTarget(left);
    touch(Phase::MOVED, 1);
    touch(Phase::MOVED, 0);
    touch(Phase::CANCELLED, 1);
    touch(Phase::ENDED, 0);
    EXPECT_EQ(take(), (Heard{"left:began", "right:began", "right:moved", "left:moved", "right:cancelled",
                             "left:ended"}));
    // A cancelled finger is released just like an ended one, so no touch remains active.
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0);
}

TEST_F(EventTestScene, SilencedListenersLetTheTouchThrough) {
    addListening(scene, "back", 0, true);
    // The strong reference keeps the node alive while one of the ways below takes it out of the
    // scene.
    RefPtr<Node> front(addListening(scene, "front", 1, true, true));
    EventListener* frontListener = lastListener;
    // One way to silence the front listener and how to undo it. The pair must cancel out, because
    // all the ways share the same two nodes.
    struct Way {
        const char* name;
        std::function<void()> silence, restore;
        Heard heard;
    };
    const Heard backOnly{"back:began", "back:ended"};
    const Way ways[] = {
        {"disabled", [&] { frontListener->setEnabled(false); }, [&] { frontListener->setEnabled(true); }, backOnly},
        {"paused node", [&] { front->pause(); }, [&] { front->resume(); }, backOnly},
        {"not in the running scene", [&] { front->removeFromParentAndCleanup(false); },
         [&] { scene->addChild(front, 1); }, backOnly},
        {"dispatcher disabled", [&] { dispatcher->setEnabled(false); }, [&] { dispatcher->setEnabled(true); }, {}},
    };
    for (const Way& way : ways) {
        way.silence();
        tap();
        EXPECT_EQ(take(), way.heard) << way.name;
        way.restore();
        tap();
        // front swallows, so once it is restored back must fall silent again.
        EXPECT_EQ(take(), (Heard{"front:began", "front:ended"})) << way.name << " undone";
    }
}

TEST_F(EventTestScene, ListenerAddedToAPausedNodeStartsPaused) {
    Node* node = Node::create();
    scene->addChild(node);
    // The node is paused before the listener exists, so the listener has to take over that state
    // when it is registered.
    node->pause();
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("late"), node);
    tap();
    EXPECT_TRUE(take().empty());
    node->resume();
    tap();
    EXPECT_EQ(take(), (Heard{"late:began", "late:ended"}));
}

TEST_F(EventTestScene, ListenerDiesWithItsNodeMidTouch) {
    addListening(scene, "back", 0, true);
    Node* node = addListening(scene, "doomed", 1, true);
    // A weak pointer watches the listener without keeping it alive.
    WeakPtr<EventListener> listener(lastListener);
    touch(Phase::BEGAN);
    // Discards the began entries, leaving only what is heard after the node is gone.
    take();
    // Without clean-up: the node's destruction alone must drop the listener.
    node->removeFromParentAndCleanup(false);
    // The pool may still hold the node after its removal; clearing it lets the node be destroyed
    // before the touch goes on.
    AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(listener) << "the dispatcher dropped its reference";
    touch(Phase::MOVED);
    touch(Phase::ENDED);
    EXPECT_EQ(take(), (Heard{"back:moved", "back:ended"}));
}

TEST_F(EventTestScene, ChangesMadeInsideCallbacks) {
    // front removes back's listener and destroys its own node when the touch ends; a node
    // added during the began hears only the next touch.
    Node* back = addListening(scene, "back", 0, true);
    Node* front = Node::create();
    scene->addChild(front, 1);
    auto* l = recorder("front", true);
    // Replaces the callback that recorder() installed, so its claims value no longer matters here
    // and the return below decides.
    l->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("front:began");
        // The name check adds the node only once, however many touches begin.
        if (!scene->getChildByName("late")) addListening(scene, "late", 2, true);
        return true;
    };
    l->onTouchMoved = [&](Touch*, Event*) {
        heard.push_back("front:moved");
        // back has claimed this touch too, but front hears the move first, so back is gone before
        // its turn.
        dispatcher->removeEventListenersForTarget(back);
    };
    l->onTouchEnded = [&](Touch*, Event* e) {
        heard.push_back("front:ended");
        EXPECT_EQ(e->getCurrentTarget(), front);
        // The node removes itself while its own listener is still running, so the dispatcher must
        // cope with that.
        front->removeFromParent();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, front);

    touch(Phase::BEGAN);
    touch(Phase::MOVED);
    touch(Phase::ENDED);
    AutoreleasePool::getInstance().clear();
    tap();
    // late is missing from the first touch although it lies in front of both. In the final tap it
    // is the only one left: back lost its listener and front its node.
    EXPECT_EQ(take(), (Heard{"front:began", "back:began", "front:moved", "front:ended", "late:began", "late:ended"}));
}

TEST_F(EventTestScene, ListenerRemovingItselfInBeganDoesNotClaim) {
    // The fixed priority -1 puts this listener ahead of the node's, so it removes itself before
    // the node is asked.
    auto* l = recorder("self");
    l->onTouchBegan = [&](Touch*, Event*) {
        dispatcher->removeEventListener(l);
        // Returns true on purpose: the claim must not count for a listener that is no longer
        // registered.
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(l, -1);
    addListening(scene, "node", 0, true);
    tap();
    EXPECT_EQ(take(), (Heard{"node:began", "node:ended"}));
}

TEST_F(EventTestScene, RegistrationRules) {
    auto* l = recorder("once", false);
    dispatcher->addEventListenerWithFixedPriority(l, 1);
    dispatcher->addEventListenerWithFixedPriority(l, 2);  // refused: already registered
    dispatcher->addEventListenerWithFixedPriority(recorder("zero", false), 0);  // refused
    // The clone is a separate object, so it may be registered while the original still is.
    dispatcher->addEventListenerWithFixedPriority(static_cast<EventListenerTouchOneByOne*>(l->clone()), 3);
    touch(Phase::BEGAN);
    // The two entries are the original at priority 1 and the clone at 3; the second registration
    // and the one at priority 0 add nothing.
    EXPECT_EQ(take(), (Heard{"once:began", "once:began"}));
}

TEST_F(EventTestScene, TouchCarriesItsPath) {
    auto* l = EventListenerTouchOneByOne::create();
    Vec2 start, previous, delta;
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        delta = t->getDelta();
    };
    dispatcher->addEventListenerWithFixedPriority(l, 1);
    touch(Phase::BEGAN, 0, {1, 2});
    touch(Phase::MOVED, 0, {5, 5});
    touch(Phase::MOVED, 0, {6, 9});
    // The callback overwrites its values on each move, so these come from the second one: the
    // start is still (1, 2), the previous point is (5, 5), and the delta is (6, 9) - (5, 5) = (1,
    // 4).
    EXPECT_EQ(start, Vec2(1, 2));
    EXPECT_EQ(previous, Vec2(5, 5));
    EXPECT_EQ(delta, Vec2(1, 4));
}

}  // namespace
