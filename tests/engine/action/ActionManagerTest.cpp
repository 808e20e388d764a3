// The action manager under mutation: callbacks that stop, add, pause, remove and destroy
// while the manager is stepping.
#include <functional>
#include <string>

#include "ActionTestSupport.h"
#include "engine/scene/Scene.h"

namespace eng::test {
namespace {

using Manager = ActionFixture;

TEST_F(Manager, FinishedActionsAreRemovedAndStoppedOnce) {
    Node* n = makeNode();
    ProbeAction* p = run(ProbeAction::create(0.1f), n);
    run(RepeatForever::create(DelayTime::create(1)), n);
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(n), 2u);
    steps(10, 1 / 60.0f);
    EXPECT_EQ(p->stops, 1);
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(n), 1u);
    manager().removeAllActionsFromTarget(n);
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(n), 0u);
    EXPECT_EQ(p->stops, 1);
}

// Each way of stopping, called from a callback in the middle of a sequence: what follows in
// the sequence never runs, what is running is stopped exactly once, and the node's other
// actions live or die as asked.
TEST_F(Manager, StoppingFromInsideACallbackEndsTheSequenceThere) {
    const struct {
        std::string name;
        std::function<void(Node*, Action*)> stop;
        bool otherSurvives;
    } ways[] = {
        {"stopAction", [](Node* n, Action* seq) { n->stopAction(seq); }, true},
        {"stopActionByTag", [](Node* n, Action*) { n->stopActionByTag(7); }, true},
        {"stopAllActionsByTag", [](Node* n, Action*) { n->stopAllActionsByTag(7); }, true},
        {"stopAllActions", [](Node* n, Action*) { n->stopAllActions(); }, false},
        {"removeAllActions", [](Node*, Action*) { Director::getInstance()->getActionManager()->removeAllActions(); }, false},
    };
    for (const auto& w : ways) {
        Node* n = makeNode();
        ProbeAction* alongside = ProbeAction::create(1);
        ProbeAction* before = ProbeAction::create(0.1f);
        ProbeAction* after = ProbeAction::create(0.1f);
        bool ranAfter = false;
        Action* top = nullptr;
        top = Spawn::create(alongside, Sequence::create(before, CallFunc::create([&] { w.stop(n, top); }),
                                                        CallFunc::create([&] { ranAfter = true; }), after));
        top->setTag(7);
        run(top, n);
        ProbeAction* other = run(ProbeAction::create(5), n);
        steps(80, 1 / 60.0f);
        EXPECT_FALSE(ranAfter) << w.name;
        EXPECT_EQ(after->starts, 0) << w.name;
        EXPECT_EQ(before->stops, 1) << w.name;
        EXPECT_EQ(alongside->stops, 1) << w.name;
        EXPECT_LT(alongside->progress.back(), 1.0f) << w.name;
        EXPECT_EQ(other->stops, w.otherSurvives ? 0 : 1) << w.name;
        EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(n), w.otherSurvives ? 1u : 0u) << w.name;
        manager().removeAllActions();
    }
}

// The node dies inside its own action's callback: removed from the tree with clean-up and
// its last outside reference dropped. It must survive the step and die at the next drain.
TEST_F(Manager, CallbackThatRemovesAndDestroysItsOwnTarget) {
    const std::vector<std::function<FiniteTimeAction*(RefPtr<Node>&)>> killers = {
        [](RefPtr<Node>& holder) {
            return CallFuncN::create([&holder](Node* self) {
                self->removeFromParent();
                holder.reset();
            });
        },
        [](RefPtr<Node>& holder) {
            return Sequence::create(CallFunc::create([&holder] { holder.reset(); }), RemoveSelf::create());
        },
    };
    for (size_t i = 0; i < killers.size(); ++i) {
        Node* parent = makeNode();
        RefPtr<Node> holder(Node::create());
        parent->addChild(holder);
        WeakPtr<Node> weak(holder.get());
        bool ranAfter = false;
        run(Sequence::create(DelayTime::create(0.1f), killers[i](holder), CallFunc::create([&] { ranAfter = true; })),
            holder.get());
        run(RepeatForever::create(RotateBy::create(0.05f, 90)), holder.get());
        AutoreleasePool::getInstance().clear();
        steps(10, 1 / 60.0f);
        AutoreleasePool::getInstance().clear();
        EXPECT_FALSE(weak) << i;
        EXPECT_FALSE(ranAfter) << i;
        EXPECT_EQ(parent->getChildrenCount(), 0u) << i;
        steps(2, 1 / 60.0f);
    }
}

// Time that passed before an action existed is not given to it: actions started by a callback
// begin with the next update, on the same node or another.
TEST_F(Manager, ActionsStartedDuringAnUpdateBeginWithTheNextOne) {
    Node* n = makeNode();
    Node* other = makeNode();
    ProbeAction* onSelf = ProbeAction::create(1);
    ProbeAction* onOther = ProbeAction::create(1);
    run(CallFunc::create([&] {
            n->stopAllActions();
            manager().addAction(onSelf, n, false);
            manager().addAction(onOther, other, false);
        }),
        n);
    steps(1, 0.5f);
    EXPECT_TRUE(onSelf->progress.empty());
    EXPECT_TRUE(onOther->progress.empty());
    steps(1, 0.25f);
    EXPECT_EQ(onSelf->progress, std::vector<float>{0.25f});
    EXPECT_EQ(onOther->progress, std::vector<float>{0.25f});
}

TEST_F(Manager, PausedTargetsHoldStillUntilResumed) {
    Node* n = makeNode();
    Node* other = makeNode();
    ProbeAction* a = run(ProbeAction::create(1), n);
    ProbeAction* b = run(ProbeAction::create(1), other);
    manager().pauseTarget(n);
    steps(3, 0.1f);
    EXPECT_TRUE(a->progress.empty());
    EXPECT_EQ(b->progress.size(), 3u);
    manager().resumeTarget(n);
    steps(1, 0.1f);
    EXPECT_NEAR(a->progress.back(), 0.1f, 1e-6);

    // Pausing from a callback holds the node's later actions within the same update.
    ProbeAction* later = ProbeAction::create(1);
    Node* p = makeNode();
    run(CallFunc::create([&] { manager().pauseTarget(p); }), p);
    run(later, p);
    steps(2, 0.1f);
    EXPECT_TRUE(later->progress.empty());
}

TEST_F(Manager, TagsFindAndStopTheRightActions) {
    Node* n = makeNode();
    ProbeAction* first = ProbeAction::create(1);
    ProbeAction* second = ProbeAction::create(1);
    ProbeAction* untagged = ProbeAction::create(1);
    first->setTag(5);
    second->setTag(5);
    ProbeAction* six = ProbeAction::create(1);
    six->setTag(6);
    for (Action* a : {static_cast<Action*>(first), static_cast<Action*>(second), static_cast<Action*>(untagged),
                      static_cast<Action*>(six)})
        run(a, n);
    EXPECT_EQ(manager().getActionByTag(5, n), first);
    EXPECT_EQ(manager().getActionByTag(6, n), six);
    EXPECT_EQ(manager().getActionByTag(Action::INVALID_TAG, n), nullptr);
    manager().removeActionByTag(Action::INVALID_TAG, n);
    EXPECT_EQ(untagged->stops, 0);
    manager().removeActionByTag(5, n);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(manager().getActionByTag(5, n), second);
    run(ProbeAction::create(1), n)->setTag(5);
    manager().removeAllActionsByTag(5, n);
    EXPECT_EQ(manager().getActionByTag(5, n), nullptr);
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(n), 2u);
}

TEST_F(Manager, TheManagerKeepsANodeAliveWhileItHasActions) {
    WeakPtr<Node> weak;
    {
        Node* n = Node::create();
        weak = WeakPtr<Node>(n);
        run(DelayTime::create(0.1f), n);
        AutoreleasePool::getInstance().clear();
    }
    EXPECT_TRUE(weak);
    steps(7, 1 / 60.0f);
    EXPECT_TRUE(weak);
    AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(weak);
}

// Through the scene: actions of a node in the running scene move with the director's frames,
// stop with the node's pause, and end with its clean-up.
TEST_F(Manager, NodesInTheRunningSceneRunPauseAndCleanUp) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    Node* detached = Node::create();
    detached->runAction(MoveBy::create(1, {60, 0}));
    for (int i = 0; i < 30; ++i) Director::getInstance()->mainLoop(1 / 60.0f, false);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_EQ(detached->getPositionX(), 0);
    n->pause();
    for (int i = 0; i < 30; ++i) Director::getInstance()->mainLoop(1 / 60.0f, false);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    n->resume();
    Director::getInstance()->mainLoop(1 / 60.0f, false);
    EXPECT_NEAR(n->getPositionX(), 31, 1e-3);
    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng::test
