#include "engine/scene/Director.h"

#include <algorithm>
#include <climits>

#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {
namespace {

Director* gDirector = nullptr;
Scheduler* gMainThreadScheduler = nullptr;

struct ViewMetrics {
    Size design;
    float scale = 1;
    Vec2 offset;
};

using PolicyRule = ViewMetrics (*)(const Size& frame, const Size& design);

ViewMetrics fixedWidth(const Size& frame, const Size& design) {
    float s = frame.width / design.width;
    return {{design.width, frame.height / s}, s, {}};
}

ViewMetrics fixedHeight(const Size& frame, const Size& design) {
    float s = frame.height / design.height;
    return {{frame.width / s, design.height}, s, {}};
}

ViewMetrics showAll(const Size& frame, const Size& design) {
    float s = std::min(frame.width / design.width, frame.height / design.height);
    return {design, s, {(frame.width - design.width * s) / 2, (frame.height - design.height * s) / 2}};
}

// Indexed by ResolutionPolicy.
constexpr PolicyRule kPolicyRules[] = {fixedWidth, fixedHeight, showAll};

}  // namespace

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

Director* Director::peekInstance() { return gDirector; }

Scheduler* mainThreadScheduler() {
    return gMainThreadScheduler ? gMainThreadScheduler : Director::getInstance()->getScheduler();
}

void setMainThreadScheduler(Scheduler* scheduler) {
    gMainThreadScheduler = scheduler;
    setMainThreadQueue(scheduler ? &scheduler->getMainThreadQueue() : nullptr);
}

void Director::reset() {
    if (!gDirector) return;
    gDirector->shutdown();
    delete gDirector;
    gDirector = nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>(&MainThreadQueue::shared())),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      renderer_(std::make_unique<Renderer>()) {
    // Device::end() is platform code: it reaches the director through this hook.
    Device::setEndHandler([] { Director::getInstance()->end(); });
    ActionManager* actions = actionManager_.get();
    // Actions move nodes before any game update of the same frame reads them.
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, INT_MIN, false);
}

void Director::shutdown() {
    // One pass over every action instead of one per node while the scene cleans up.
    actionManager_->removeAllActions();
    if (runningScene_) {
        if (runningScene_->isRunning()) runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_ = nullptr;
    }
    // Nodes still waiting in the pool die while every service they unhook from exists.
    AutoreleasePool::getInstance().clear();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    AutoreleasePool::getInstance().clear();
}

Director::~Director() {
    // reset() nulls each pointer before deleting, so a node dying in the action manager's
    // destructor sees a missing service rather than a dead one.
    actionManager_.reset();
    eventDispatcher_.reset();
    renderer_.reset();
    scheduler_.reset();
    // Results posted for this director's frames die with it, as its own queue once did.
    MainThreadQueue::shared().clear();
}

// --- view -------------------------------------------------------------------------------

void Director::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    updateViewMetrics();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    requestedDesignSize_ = {width, height};
    policy_ = policy;
    updateViewMetrics();
}

void Director::updateViewMetrics() {
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    ViewMetrics m = kPolicyRules[size_t(policy_)](frameSize_, requestedDesignSize_);
    const Size before = designSize_;
    designSize_ = m.design;
    visibleSize_ = m.design;
    visibleOrigin_ = Vec2::ZERO;
    scaleX_ = scaleY_ = m.scale;
    viewOffset_ = m.offset;
    viewDirty_ = true;
    if (runningScene_) runningScene_->setContentSize(designSize_);
    if (!(before == designSize_)) tellDesignSizeObservers(before);
}

int Director::addDesignSizeObserver(DesignSizeObserver observer) {
    static int lastId = 0;
    designObservers_.emplace_back(++lastId, std::move(observer));
    return lastId;
}

void Director::removeDesignSizeObserver(int id) {
    std::erase_if(designObservers_, [id](const auto& o) { return o.first == id; });
}

void Director::tellDesignSizeObservers(const Size& before) {
    // By id, looked up afresh each time: an observer may remove another (or add one) meanwhile.
    std::vector<int> ids;
    for (const auto& o : designObservers_) ids.push_back(o.first);
    for (int id : ids) {
        auto it = std::find_if(designObservers_.begin(), designObservers_.end(),
                               [id](const auto& o) { return o.first == id; });
        if (it == designObservers_.end()) continue;
        DesignSizeObserver observer = it->second;
        observer(before, designSize_);
    }
}

AffineTransform Director::getViewTransform() const {
    return {scaleX_, 0, 0, -scaleY_, viewOffset_.x, frameSize_.height - viewOffset_.y};
}

Vec2 Director::convertToFrame(const Vec2& designPoint) const { return getViewTransform().apply(designPoint); }

Vec2 Director::convertToDesign(const Vec2& framePixel) const {
    return getViewTransform().inverse().apply(framePixel);
}

// --- scenes -----------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == runningScene_.get()) return;
    RefPtr<Scene> old = runningScene_;
    if (old) {
        old->onExit();
        old->cleanup();
        // A callback of the old scene may be what asked for the change: keep the scene
        // alive until the frame ends.
        old->retain();
        old->autorelease();
    }
    runningScene_ = scene;
    viewDirty_ = true;
    scene->onEnter();
}

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

// --- frames -----------------------------------------------------------------------------

void Director::mainLoop(float dt, bool draw) {
    UserDefault::writeDeferredIfAny();
    if (!paused_)
        scheduler_->update(dt);
    else
        scheduler_->runPostedFunctions();
    TextureCache::finishPreloadsIfAny(device_);
    if (draw && device_) drawScene();
    ++totalFrames_;
    AutoreleasePool::getInstance().clear();
}

void Director::drawScene() {
    if (!device_) return;
    renderer_->beginFrame(clearColor_);
    if (runningScene_) runningScene_->visit(*renderer_, getViewTransform(), viewDirty_);
    viewDirty_ = false;
    renderer_->endFrame();
}

void Director::setRenderDevice(RenderDevice* device) {
    device_ = device;
    renderer_->setDevice(device);
    viewDirty_ = true;
}

}  // namespace eng
