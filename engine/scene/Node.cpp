/*
 * Keeps a tree of reference-counted nodes, each with a transform, colour, actions and timers, and
 * draws it in z order. Setters only raise flags: a change to position, scale or the like marks the
 * node, and the next visit rebuilds its device transform and tells the subtree below. Opacity and
 * colour instead go down the tree at once, as far as nodes cascade. Entering and leaving a running
 * scene also goes down the tree and switches the services of each node. User code runs in the
 * middle of these walks, so they hold references or check the list again.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace eng {
namespace {

// How many siblings ahead a visit fetches a node's first line, and then the rest it needs.
constexpr size_t kFetchLead = 12, kFetchNear = 6;

// Insertion order across all nodes: only its order matters, so one counter serves every parent.
unsigned gOrderOfArrival = 0;

// Destructors run during director shutdown too, when some services are already gone.
Scheduler* liveScheduler() {
    // Null once the director is gone, so callers test the result before using it.
    Director* d = Director::peekInstance();
    return d ? d->getScheduler() : nullptr;
}
ActionManager* liveActionManager() {
    Director* d = Director::peekInstance();
    return d ? d->getActionManager() : nullptr;
}
EventDispatcher* liveDispatcher() {
    Director* d = Director::peekInstance();
    return d ? d->getEventDispatcher() : nullptr;
}

// Integer division rounds down: 128 under 128 gives 16384 / 255 = 64. A factor of 255 leaves the
// other value exactly as it was, which is why 255 and white stand for "no cascade".
uint8_t multiply(uint8_t own, uint8_t parent) { return uint8_t(unsigned(own) * parent / 255u); }

Color3B multiply(const Color3B& own, const Color3B& parent) {
    return {multiply(own.r, parent.r), multiply(own.g, parent.g), multiply(own.b, parent.b)};
}

}  // namespace

namespace {
// Main thread only, like the rest of the scene graph.
size_t liveNodes = 0;
}  // namespace

// Counted here and not in create(), so nodes of derived classes are included.
Node::Node() { ++liveNodes; }

size_t Node::getLiveCount() { return liveNodes; }

Node* Node::create() { return createRef<Node>(); }

bool Node::init() { return true; }

// Does not call onExit or cleanup() on the children; it only lets go of them.
Node::~Node() {
    --liveNodes;
    for (Node* child : children_) {
        // A child that someone else still retains outlives this node and must not keep a pointer
        // to it.
        child->parent_ = nullptr;
        child->release();
    }
    // These services know the node by its address, and the scheduleUpdate callback captures it, so
    // every registration has to go before the memory does.
    if (EventDispatcher* d = liveDispatcher()) d->removeEventListenersForTarget(this);
    if (ActionManager* a = liveActionManager()) a->removeAllActionsFromTarget(this);
    if (Scheduler* s = liveScheduler()) {
        s->unscheduleAllForTarget(this);
        s->unscheduleUpdate(this);
    }
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- tree -----------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    // Keeps the tag the child already has.
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    // A child must be removed from its old parent before it is added here; a refused child is
    // neither retained nor moved.
    if (child == this || child->parent_) {
        log("Node::addChild: child already has a parent");
        return;
    }
    // A new child has the latest arrival number, so at the end of a sorted list it is out of place
    // only if its z is below the last one. After z values 0, 0, 5, adding 5 needs no sort and
    // adding 3 does.
    if (!children_.empty() && z < children_.back()->localZOrder_) reorderDirty_ = true;
    child->retain();
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++gOrderOfArrival;
    child->parent_ = this;
    // Its cached device transform was built under another parent, or never.
    child->visitDirty_ = true;
    children_.push_back(child);
    // The displayed values depend on the parent, so they are worked out again for the new one.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    // Last, so that the child's onEnter already sees its parent, z order and displayed colour.
    if (running_) enterNode(child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // A child can name this node as its parent and yet be absent from the list:
    // removeAllChildrenWithCleanup empties the list before it clears the parent pointers. Such a
    // child is left to that loop.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(child, size_t(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // onExit and cleanup run user code that may reshape this list or drop the child.
    RefPtr<Node> keep(child);
    // Runs while parent_ is still set, so onExit and cleanup can reach the parent.
    exitNode(child);
    if (cleanup) child->cleanup();
    // The index was found before user code ran. It is trusted only if it still points at this
    // child; otherwise the child is searched for again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A nested removal, such as removeFromParent called in the child's own onExit, already
        // erased the child and gave up the list's reference. Releasing again here would drop one
        // too many.
        if (it == children_.end()) return;
        index = size_t(it - children_.begin());
    }
    children_.erase(children_.begin() + std::ptrdiff_t(index));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taken out first: children added by an onExit below stay, and nothing is visited twice.
    std::vector<Node*> leaving;
    // The references taken by insertChild move along with the pointers, so each child stays alive
    // until its release below.
    leaving.swap(children_);
    for (Node* child : leaving) {
        exitNode(child);
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node may be destroyed when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and returns the first match in the current list order, which
    // may not be sorted yet.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    // Setting the same z keeps the node's place among its equals, unlike reorderChild, which moves
    // it to the end of them.
    if (z == localZOrder_) return;
    localZOrder_ = z;
    orderOfArrival_ = ++gOrderOfArrival;
    if (parent_) parent_->reorderDirty_ = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    // Even at the same z the child goes behind its equals, as if added last.
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++gOrderOfArrival;
    reorderDirty_ = true;
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // std::sort does not keep equal elements in order, so the arrival number breaks ties. As (z,
    // arrival), the list (0,7), (-1,9), (0,3) becomes (-1,9), (0,3), (0,7).
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// --- properties -------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    if (p == position_) return;
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchor_) return;
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    // The size enters the transform through the anchor, which is a fraction of it.
    markTransformDirty();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Hidden subtrees are not visited, so their cached device transforms may be stale.
    if (visible) visitDirty_ = true;
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == realOpacity_) return;
    realOpacity_ = opacity;
    // Starts from the parent's displayed value, which already includes the ancestors that cascade
    // into it.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiply(realOpacity_, parentOpacity);
    onDisplayedColorChanged();
    if (!cascadeOpacity_) return;
    // With own 128 under a parent at 128, this node shows 64 and hands 64 to its children. The
    // size is read again at each step because overrides run inside the loop.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == cascadeOpacity_) return;
    cascadeOpacity_ = enabled;
    // When cascading is switched off, the children are given 255 and so return to their own
    // opacity. This node's displayed value does not change.
    uint8_t shown = enabled ? displayedOpacity_ : 255;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateDisplayedOpacity(shown);
}

void Node::setColor(const Color3B& color) {
    if (color == realColor_) return;
    realColor_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled by itself: 200 under a parent's 100 gives 20000 / 255 = 78.
    displayedColor_ = multiply(realColor_, parentColor);
    onDisplayedColorChanged();
    if (!cascadeColor_) return;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == cascadeColor_) return;
    cascadeColor_ = enabled;
    Color3B shown = enabled ? displayedColor_ : Color3B::WHITE;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateDisplayedColor(shown);
}

// --- life cycle -------------------------------------------------------------------------

void Node::enterNode(Node* node) {
    // A node that is already running, or is inside its own onEnter or onExit, is left alone, so
    // nested calls cannot enter it twice.
    if (node->running_ || node->transitioning_) return;
    // onEnter may drop the last other reference, and the flag is still written afterwards.
    RefPtr<Node> keep(node);
    node->transitioning_ = true;
    node->onEnter();
    node->transitioning_ = false;
}

void Node::exitNode(Node* node) {
    if (!node->running_ || node->transitioning_) return;
    RefPtr<Node> keep(node);
    node->transitioning_ = true;
    node->onExit();
    node->transitioning_ = false;
}

// Life-cycle calls run user code that may add, remove or destroy children: each walks a
// retained copy of the list and skips children that left it meanwhile. Children added during
// the walk were entered by addChild already.
void Node::onEnter() {
    // Set before the walk, so a child added by user code from here on is entered by insertChild at
    // once.
    running_ = true;
    // A node paused by pause() stays paused when it enters; resume() is what clears that.
    if (!paused_) resumeServices();
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (Node* child : children)
        if (child->parent_ == this) enterNode(child);
}

void Node::onExit() {
    // Cleared first, so children added during the walk are not entered under a node that is
    // leaving.
    running_ = false;
    pauseServices();
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (Node* child : children)
        if (child->parent_ == this) exitNode(child);
}

void Node::cleanup() {
    // Leaves running_ and the tree as they are; only registrations with the services are removed.
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (Node* child : children)
        if (child->parent_ == this) child->cleanup();
}

void Node::pause() {
    // Remembered apart from running_, so the pause outlasts leaving and entering a scene. Children
    // are not paused.
    paused_ = true;
    pauseServices();
}

void Node::resume() {
    paused_ = false;
    // Outside a running scene only the flag changes, and the next onEnter resumes the services.
    if (running_) resumeServices();
}

void Node::pauseServices() {
    getActionManager()->pauseTarget(this);
    getScheduler()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resumeServices() {
    getActionManager()->resumeTarget(this);
    getScheduler()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- transforms -------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // These are the cosine and sine of zero, so an unrotated node skips the trigonometry.
    float c = 1, s = 0;
    if (rotation_ != 0) {
        float r = degreesToRadians(rotation_);
        c = std::cos(r);
        s = std::sin(r);
    }
    // Rotation (clockwise with y up) and scale about the anchor, which lands on position.
    float a = c * scaleX_, b = -s * scaleX_, cc = s * scaleY_, d = c * scaleY_;
    Vec2 pivot = getAnchorPointInPoints();
    Vec2 at = ignoreAnchor_ ? position_ + pivot : position_;
    // The translation is chosen so that the pivot lands on "at". For size 100x50, anchor (0.5,
    // 0.5), scale 2 and position (200, 100), the pivot is (50, 25) and the translation (200 - 100,
    // 100 - 50) = (100, 50); the pivot then maps to (2 * 50 + 100, 2 * 25 + 50) = (200, 100).
    transform_ = {a, b, cc, d, at.x - (a * pivot.x + cc * pivot.y), at.y - (b * pivot.x + d * pivot.y)};
    // visitDirty_ stays set, so the next visit still notices the change after a query has
    // refreshed this cache.
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Multiplies up to the root from local transforms, not from visitTransform_, which dates from
    // the last visit and maps to the device.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- actions ----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused when the node is not running or is paused; resumeServices starts it later.
    getActionManager()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) {
    if (action) getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// --- timers -----------------------------------------------------------------------------

void Node::schedule(const SchedulerFunc& callback, const std::string& key) { schedule(callback, 0.0f, key); }

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, !running_ || paused_, key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    // No repeats after the first run, so the callback fires once.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() {
    // Keyed timers and the per-frame update are registered by separate calls, so both are removed.
    getScheduler()->unscheduleAllForTarget(this);
    getScheduler()->unscheduleUpdate(this);
}

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::scheduleUpdate() {
    // The callback holds a plain pointer to this node and does not keep it alive; the destructor
    // unschedules it.
    getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_ || paused_);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

// --- drawing ----------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!visible_) return;
    // An unchanged leaf, the bulk of a big scene, only draws: kept apart so it stays a tail call.
    if (!parentDirty && !visitDirty_ && children_.empty()) {
        visitChanged_ = false;
        draw(renderer, visitTransform_);
        return;
    }
    visitTree(renderer, parentTransform, parentDirty);
}

// Out of line, so that the leaf path above needs no saved registers.
__attribute__((noinline)) void Node::visitTree(Renderer& renderer, const AffineTransform& parentTransform,
                                               bool parentDirty) {
    bool dirty = parentDirty || visitDirty_;
    if (dirty) {
        visitTransform_ = parentTransform * getNodeToParentTransform();
        // Cleared before any drawing, so a move made by a draw() below is still marked for the
        // next frame.
        visitDirty_ = false;
    }
    visitChanged_ = dirty;
    if (children_.empty()) {
        draw(renderer, visitTransform_);
        return;
    }
    // The first loop below stops at the first z that is not negative, so it relies on sorted
    // children.
    if (reorderDirty_) sortAllChildren();
    // By index and re-checking the size: a draw() or a child's visit may change this list,
    // and copying it would cost an allocation per node per frame.
    size_t i = 0;
    // Children with negative z are drawn behind this node. With z -2, -1, 0, 3, the first two come
    // before draw() and the others after, the index carrying on between the loops.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) visitChild(renderer, i, dirty);
    draw(renderer, visitTransform_);
    for (; i < children_.size(); ++i) visitChild(renderer, i, dirty);
}

void Node::setDrawData(const void* first, const void* end) {
    const auto at = static_cast<const char*>(first) - reinterpret_cast<const char*>(this);
    const auto stop = static_cast<const char*>(end) - reinterpret_cast<const char*>(this);
    // Offsets are stored as bytes in units of 8, so the range must start inside the node and end
    // within its first 2040 bytes. Any other range is ignored and the earlier values stay.
    if (at < 0 || stop <= at || stop > 255 * 8) return;
    // The start is rounded down and the end up, so the whole range is covered: bytes 200 to 236
    // become start 25 and length 30 - 25 = 5, which is 40 bytes.
    drawDataAt_ = uint8_t(at / 8);
    drawDataLength_ = uint8_t((stop + 7) / 8 - at / 8);
}

void Node::visitChild(Renderer& renderer, size_t i, bool dirty) {
    // Wide flat trees are bound by memory latency. Two stages ahead: first the line every
    // visit reads, then, with its flags at hand, only the lines this visit will really touch.
    // It pays for moving nodes (mirabel_bench_render, 100k moving sprites, medians of 4:
    // 109 ns a node with it, 116 ns without on GL, 105 against 125 on software) and costs
    // nothing for unchanged ones (37 ns either way).
    const size_t n = children_.size();
    if (i + kFetchLead < n) {
        const char* far = reinterpret_cast<const char*>(children_[i + kFetchLead]);
        __builtin_prefetch(far);
        // The node may not begin on a cache-line boundary, so its first 64 bytes can span two
        // lines.
        __builtin_prefetch(far + 63);
    }
    if (i + kFetchNear < n) {
        const Node* next = children_[i + kFetchNear];
        const char* base = reinterpret_cast<const char*>(next);
        // Only a node that will rebuild its device transform reads the fields from position_ up to
        // parent_.
        if (dirty || next->visitDirty_) {
            const char* inputs = reinterpret_cast<const char*>(&next->position_);
            __builtin_prefetch(inputs);
            __builtin_prefetch(inputs + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(&next->parent_) - 1);
        }
        const char* data = base + next->drawDataAt_ * 8;
        const char* end = data + next->drawDataLength_ * 8;
        for (const char* p = data; p < end; p += 64) __builtin_prefetch(p);
        // Steps of 64 from an unaligned start can miss the last line: 40 bytes starting 40 into a
        // line are touched once by the loop, yet end in the next line. A length of 0 fetches
        // nothing.
        if (data < end) __builtin_prefetch(end - 1);
    }
    // The child gets this node's device transform and the dirty flag, so a change here makes the
    // visible nodes below rebuild theirs.
    children_[i]->visit(renderer, visitTransform_, dirty);
}

}  // namespace eng
