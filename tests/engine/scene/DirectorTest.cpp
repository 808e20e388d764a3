/*
 * Drives the director through its public calls and checks what the rest of the engine sees: the
 * mapping between design units and frame pixels, a scene swapped in mid-frame, pausing, the order
 * of work inside one frame, and teardown. Tests advance frames by hand with step(dt, count), so
 * ticks and distances come out as exact numbers. The director is a shared singleton; reset() drops
 * it together with its scene and caches, and the next getInstance() starts afresh. Newly created
 * nodes are held by the autorelease pool, so they need a parent, a director or a RefPtr before a
 * frame drains it.
 */
#include "SceneTestSupport.h"
#include "engine/action/MoveActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

struct ResolutionCase {
    const char* name;
    Size frame, design;
    ResolutionPolicy policy;
    float scale;
    Size win;
    Vec2 offset;  // pixels from the frame's bottom-left to the design area's
};

// Fixed width takes its scale from the width alone: 768 / 640 = 1.2, and the design height becomes
// 1024 / 1.2 = 853.33. Show-all takes the smaller ratio, min(1.2, 1024 / 960 = 1.0667), and keeps
// the design size; 640 * 1.0667 = 682.67 pixels are covered, which leaves (768 - 682.67) / 2 =
// 42.67 on each side.
const ResolutionCase kResolutions[] = {
    {"tall phone", {640, 1136}, {640, 1136}, ResolutionPolicy::FIXED_WIDTH, 1, {640, 1136}, {}},
    {"classic phone", {640, 960}, {640, 960}, ResolutionPolicy::FIXED_WIDTH, 1, {640, 960}, {}},
    {"4:3 tablet, width fixed", {768, 1024}, {640, 960}, ResolutionPolicy::FIXED_WIDTH, 1.2f, {640, 853.3333f}, {}},
    {"4:3 landscape, height fixed", {1024, 768}, {960, 640}, ResolutionPolicy::FIXED_HEIGHT, 1.2f, {853.3333f, 640}, {}},
    {"4:3 tablet, show all", {768, 1024}, {640, 960}, ResolutionPolicy::SHOW_ALL, 1.0666667f, {640, 960},
     {42.666667f, 0}},
};

}  // namespace

TEST_F(SceneTest, DesignResolutionPolicies) {
    for (const ResolutionCase& c : kResolutions) {
        SCOPED_TRACE(c.name);
        Director* d = Director::getInstance();
        d->setFrameSize(c.frame);
        d->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_NEAR(d->getScaleX(), c.scale, 1e-4f);
        EXPECT_NEAR(d->getScaleY(), c.scale, 1e-4f);
        EXPECT_NEAR(d->getWinSize().width, c.win.width, 1e-3f);
        EXPECT_NEAR(d->getWinSize().height, c.win.height, 1e-3f);
        EXPECT_NEAR(d->getVisibleSize().width, c.win.width, 1e-3f);
        EXPECT_NEAR(d->getVisibleSize().height, c.win.height, 1e-3f);
        EXPECT_EQ(d->getVisibleOrigin(), Vec2::ZERO);

        // The design area's corners land on the frame (y down in frame pixels).
        Vec2 bottomLeft = d->convertToFrame({0, 0});
        // In the show-all row the corners map to (42.67, 1024) and (725.33, 0), so both the side
        // bars and the flipped y axis are checked.
        Vec2 topRight = d->convertToFrame({c.win.width, c.win.height});
        EXPECT_NEAR(bottomLeft.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(bottomLeft.y, c.frame.height - c.offset.y, 1e-3f);
        EXPECT_NEAR(topRight.x, c.frame.width - c.offset.x, 1e-2f);
        EXPECT_NEAR(topRight.y, c.offset.y, 1e-2f);
        Vec2 back = d->convertToDesign(d->convertToFrame({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3f);
        EXPECT_NEAR(back.y, 456, 1e-3f);
        // Each row needs a fresh director, which is why d is fetched again inside the loop; the
        // old pointer must not be used after this.
        Director::reset();
    }
}

TEST_F(SceneTest, ReplacingTheSceneFromItsOwnTimerIsSafe) {
    Director* d = Director::getInstance();
    Scene* first = Scene::create();
    Node* child = Node::create();
    first->addChild(child);
    d->runWithScene(first);
    WeakPtr<Scene> weakFirst(first);
    // Only the pool holds this scene until the timer passes it to the director, so the swap has to
    // happen in the first step.
    Scene* second = Scene::create();
    int oldTicks = 0;
    child->schedule(
        [&](float) {
            ++oldTicks;
            d->replaceScene(second);
            // Still inside the old scene's callback: it must be alive here.
            EXPECT_TRUE(weakFirst);
        },
        "swap");
    step(1 / 60.f);
    EXPECT_EQ(d->getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    EXPECT_FALSE(weakFirst) << "the old scene is gone once the frame's pool drained";
    // Three more frames would raise the count to 4 if the child's timer had outlived its scene.
    step(1 / 60.f, 3);
    EXPECT_EQ(oldTicks, 1) << "the old scene's timers were cleaned up";
}

TEST_F(SceneTest, PausedDirectorStopsTimeButRunsPostedTasks) {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    int ticks = 0, tasks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");

    d->pause();
    d->getScheduler()->performFunctionInMainThread([&] { ++tasks; });
    // Taken after pause(), so the check below shows that paused frames are still counted.
    unsigned frames = d->getTotalFrames();
    step(1 / 60.f, 10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(d->getTotalFrames(), frames + 10);

    d->resume();
    // A single frame gives a single tick however long it is, and the move covers 60 * 0.5 = 30.
    // Had the ten paused frames counted as time, the node would stand near 40.
    step(0.5f);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
}

TEST_F(SceneTest, ActionsMoveNodesBeforeGameUpdatesOfTheSameFrame) {
    struct Watcher : Node {
        Node* watched = nullptr;
        std::vector<float> seen;
        void update(float) override { seen.push_back(watched->getPositionX()); }
    };
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* mover = Node::create();
    auto* watcher = createRef<Watcher>();
    watcher->watched = mover;
    scene->addChild(mover);
    scene->addChild(watcher);
    // The update is registered before the action starts, so the expected order cannot come from
    // the order of registration.
    watcher->scheduleUpdate();
    mover->runAction(MoveBy::create(0.5f, {30, 0}));
    step(0.25f, 2);
    ASSERT_EQ(watcher->seen.size(), 2u);
    // Each frame moves 30 * 0.25 / 0.5 = 15. Updates that ran ahead of the actions would have seen
    // 0 and 15 instead.
    EXPECT_NEAR(watcher->seen[0], 15, 1e-3f);
    EXPECT_NEAR(watcher->seen[1], 30, 1e-3f);
}

TEST_F(SceneTest, ResetDestroysTheSceneAndEmptiesTheCaches) {
    Scene* scene = Scene::create();
    Node* child = Node::create();
    scene->addChild(child);
    // Five seconds long and never stepped, so the action is still unfinished when the reset comes.
    child->runAction(MoveBy::create(5.0f, {1, 1}));
    Director::getInstance()->runWithScene(scene);
    WeakPtr<Node> weakChild(child);
    Image image;
    ASSERT_TRUE(image.initWithRGBA(1, 1, {1, 2, 3, 4}));
    WeakPtr<Texture2D> texture(TextureCache::getInstance()->addImage(image, "pixel"));
    Director::reset();
    EXPECT_FALSE(weakChild);
    EXPECT_FALSE(texture);
    EXPECT_EQ(Director::peekInstance(), nullptr);
    // A node that outlives the director dies quietly later.
    RefPtr<Node> survivor = Node::create();
    // The RefPtr carries the node past this reset. Releasing it afterwards must not bring a
    // director back into being, which the last peek confirms.
    Director::reset();
    survivor = nullptr;
    EXPECT_EQ(Director::peekInstance(), nullptr);
}
