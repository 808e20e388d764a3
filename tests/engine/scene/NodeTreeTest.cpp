/*
 * Exercises the node tree: draw order, life-cycle calls, timers tied to being on stage, changes
 * made from inside callbacks, ownership, and the cascade of opacity and colour. Probe nodes write
 * each life-cycle call to a journal that the tests compare with an expected list, and their hooks
 * let a test alter the tree in the middle of a pass. Nodes that must outlive a removal are held by
 * a RefPtr or by the pool, which some tests clear by hand to see exactly when nodes die.
 */
#include <functional>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Records its life-cycle calls into a shared journal.
class Probe : public Node {
public:
    // The name is set before any event can be noted, since journal lines are built from it.
    static Probe* make(const std::string& name, std::vector<std::string>* journal) {
        Probe* p = createRef<Probe>();
        p->setName(name);
        p->journal_ = journal;
        return p;
    }
    std::function<void(Probe*)> enterHook, exitHook;

    // The base call enters the children before this node is noted, so a subtree's journal reads
    // from the leaves up: "enter C", then "enter P". The hook runs last, when the children have
    // already entered.
    void onEnter() override {
        Node::onEnter();
        note("enter");
        if (enterHook) enterHook(this);
    }
    // Noted before the base call passes the exit on to the children, so a parent's line comes
    // first, the reverse of entering. The hook therefore runs while the node is still attached.
    void onExit() override {
        note("exit");
        if (exitHook) exitHook(this);
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    // The name can still be read here because the Node part is destroyed after this body. The
    // journal must still exist too.
    ~Probe() override { note("destroy"); }

private:
    void note(const char* what) {
        if (journal_) journal_->push_back(std::string(what) + " " + getName());
    }
    // Null means the node records nothing.
    std::vector<std::string>* journal_ = nullptr;
};

Scene* runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

// Sorts explicitly, so the list is in z order without a frame having to run first.
std::vector<std::string> namesOf(Node* parent) {
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* c : parent->getChildren()) names.push_back(c->getName());
    return names;
}

Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

// The journal outlives the nodes, which may die as late as the fixture's tear-down.
class TreeTest : public SceneTest {
protected:
    // A vector local to a test body would be gone before nodes that the director still holds write
    // their last lines.
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(SceneTest, ChildrenSortByZThenInsertionOrder) {
    RefPtr<Node> parent = Node::create();
    // Equal z values are spread among the others, so a sort that is not stable would break the
    // expected order.
    const std::pair<const char*, int> adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 1}, {"e", 0}, {"f", -1}, {"g", 0}};
    for (auto [name, z] : adds) parent->addChild(named(name), z);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "f", "a", "c", "e", "g", "d"}));

    // Reordering moves a child behind the others of its new z, as if added last.
    parent->reorderChild(parent->getChildByName("a"), 0);
    parent->getChildByName("f")->setLocalZOrder(2);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "c", "e", "g", "a", "d", "f"}));
}

TEST_F(TreeTest, EnterExitAndCleanupReachTheWholeSubtreeInOrder) {
    Scene* scene = runScene();
    Probe* parent = Probe::make("P", &journal);
    Probe* child = Probe::make("C", &journal);
    parent->addChild(child);
    // The parent already counts as running when its child enters, although its own journal line
    // comes later.
    child->enterHook = [](Probe* p) { EXPECT_TRUE(p->getParent()->isRunning()); };
    child->exitHook = [parent](Probe* p) { EXPECT_EQ(p->getParent(), parent); };

    // The subtree is complete before it is attached, so one addChild has to carry the enter call
    // down to C.
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning() && child->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"enter C", "enter P"}));

    journal.clear();
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning() || child->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
    // Exit runs while still attached, clean-up after it; both reach the child.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit P", "exit C", "cleanup P", "cleanup C"}));
    journal.clear();
    // Until now the pool kept both probes alive. P comes first whichever of the two the pool
    // releases first, because P holds a reference to C and notes its own end before the Node part
    // lets the children go.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy P", "destroy C"}));
}

TEST_F(SceneTest, TimersWaitOffstageAndSurviveRemovalWithoutCleanup) {
    Scene* scene = runScene();
    // The RefPtr carries the node through the removals and through the pool drains of the frames
    // between them.
    RefPtr<Node> node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    step(1 / 60.f, 3);
    EXPECT_EQ(ticks, 0) << "a node outside the running scene does not tick";

    scene->addChild(node);
    step(1 / 60.f, 3);
    EXPECT_EQ(ticks, 3);

    node->removeFromParentAndCleanup(false);
    step(1 / 60.f, 3);
    EXPECT_EQ(ticks, 3);
    scene->addChild(node);
    step(1 / 60.f);
    EXPECT_EQ(ticks, 4) << "removal without clean-up keeps the timer";

    // Without an argument, removal also runs clean-up, which drops the timer; the call with false
    // above only suspended it.
    node->removeFromParent();
    scene->addChild(node);
    step(1 / 60.f);
    EXPECT_EQ(ticks, 4) << "clean-up dropped it";

    node->pause();
    // The earlier clean-up freed the key "tick", so this is a new timer. It has to take on the
    // node's paused state although the node is in the running scene.
    node->schedule([&](float) { ++ticks; }, "tick");
    step(1 / 60.f);
    EXPECT_EQ(ticks, 4) << "a paused node's new timer waits";
    node->resume();
    step(1 / 60.f);
    EXPECT_EQ(ticks, 5);
}

TEST_F(TreeTest, TreeChangesFromLifeCycleCallbacksAreSafe) {
    Scene* scene = runScene();
    Node* holder = Node::create();
    Probe* first = Probe::make("first", &journal);
    Probe* second = Probe::make("second", &journal);
    Probe* third = Probe::make("third", &journal);
    for (Probe* p : {first, second, third}) holder->addChild(p);
    // Entering `first` adds a sibling and removes another that has not been entered yet.
    first->enterHook = [&](Probe* p) {
        if (!p->getParent()->getChildByName("late")) p->getParent()->addChild(Probe::make("late", &journal));
        p->getParent()->removeChild(third);
    };
    // Leaving `second` takes itself out of the tree while its parent is being removed.
    second->exitHook = [](Probe* p) { p->removeFromParent(); };

    scene->addChild(holder);
    std::vector<std::string> expected{"enter first", "enter late", "enter second"};
    std::vector<std::string> entered;
    for (const std::string& line : journal)
        if (line.rfind("enter", 0) == 0) entered.push_back(line);
    // Sorted because the test does not fix whether "late" enters before or after "second". A node
    // entered twice would still show up as an extra line.
    std::sort(entered.begin(), entered.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entered, expected) << "every node entered exactly once";
    // Three added, one gained and one removed: first, second and late remain.
    EXPECT_EQ(holder->getChildrenCount(), 3u);

    journal.clear();
    holder->removeFromParent();
    // The hook asks for removal during an exit already under way, and that must not start a second
    // exit, which would call the hook again.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit second"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit late"), 1);
    // Only "second" has left; removing the holder does not detach its other children. The holder
    // can still be read because no frame has drained the pool.
    EXPECT_EQ(holder->getChildrenCount(), 2u);
    AutoreleasePool::getInstance().clear();
}

TEST_F(TreeTest, RemovingAllChildrenWhileOneAddsAnotherKeepsTheNewcomer) {
    Scene* scene = runScene();
    Probe* leaving = Probe::make("leaving", &journal);
    scene->addChild(leaving);
    leaving->exitHook = [scene, this](Probe*) { scene->addChild(Probe::make("newcomer", &journal)); };
    // Must remove the children present at the call and spare one added by an exit hook; looping
    // until the list is empty would take the newcomer too.
    scene->removeAllChildren();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getName(), "newcomer");
    EXPECT_TRUE(scene->getChildren()[0]->isRunning());
}

TEST_F(SceneTest, OwnershipThroughPoolParentsAndRefPtr) {
    WeakPtr<Node> weakChild, weakParent;
    {
        Node* parent = Node::create();
        Node* child = Node::create();
        weakChild = child;
        weakParent = parent;
        parent->addChild(child);
        EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool's and the parent's
        // Taken before the pool is cleared; otherwise the parent would lose its last reference
        // there and take the child with it.
        RefPtr<Node> holder(parent);
        AutoreleasePool::getInstance().clear();
        EXPECT_TRUE(weakChild && weakParent) << "the parent owns the child, the holder the parent";
    }
    EXPECT_FALSE(weakParent);
    EXPECT_FALSE(weakChild);

    // A child taken out without clean-up still dies with its last reference.
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    weakChild = child;
    parent->addChild(child);
    AutoreleasePool::getInstance().clear();
    // This gives up the parent's reference, the last one left, so the raw pointer dangles from
    // here on and only the weak one may be asked.
    child->removeFromParentAndCleanup(false);
    EXPECT_FALSE(weakChild);

    // Adding a node that already has a parent is refused, not double-owned.
    Node* other = Node::create();
    Node* kid = Node::create();
    other->addChild(kid);
    // Nothing changes on either side: the kid stays with its first parent and the second gains no
    // child.
    parent->addChild(kid);
    EXPECT_EQ(kid->getParent(), other);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Displayed opacity is a node's own value times the displayed value of a cascading parent, over
// 255. With root and leaf at 128 and mid at 255, the leaf shows 128 * 128 / 255 = 64.
TEST_F(SceneTest, OpacityAndColourCascadeToChildrenThatAsk) {
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    leaf->setOpacity(128);
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 255) << "no cascade yet";

    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128) << "mid does not cascade";
    mid->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);

    root->setOpacity(0);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0) << "a change propagates down";
    root->setOpacity(255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    Node* late = Node::create();
    late->setOpacity(200);
    // The late child's parent shows 51, so it ends up at 200 * 51 / 255 = 40 as soon as it is
    // added, without another setter call.
    root->setOpacity(51);
    mid->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 40) << "a new child takes the cascade";
    // Switching the cascade off must give mid its own 255 back, and the leaf follows because mid
    // still cascades.
    root->setCascadeOpacityEnabled(false);
    EXPECT_EQ(mid->getDisplayedOpacity(), 255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);

    root->setCascadeColorEnabled(true);
    root->setColor({255, 128, 0});
    mid->setColor({128, 255, 255});
    // Channels multiply separately: 255 * 128 / 255 = 128, 128 * 255 / 255 = 128, and 0 stays 0.
    // The node's own colour is left as it was set.
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(mid->getColor(), Color3B(128, 255, 255));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE) << "mid does not cascade colour";
    mid->setCascadeColorEnabled(true);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 128, 0));
}
