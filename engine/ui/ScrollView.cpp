/*
 * Scrolls a container that may be taller than the view by shifting it vertically. Touch phases
 * meet in interceptTouch(), which drives axis_; update() advances clock_ and the axis, and
 * applyOffset() is the one place that turns the axis offset into a container position. A change of
 * either size has to go through refreshBounds(), so that the axis limits match the container.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/Touch.h"

namespace eng::ui {

ScrollView* ScrollView::create() { return createRef<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    inner_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    inner_->setCascadeOpacityEnabled(true);
    // The three-argument form inserts here; the shorter ones would forward to the container.
    Layout::addChild(inner_.get(), 1, inner_->getTag());
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    // The request is kept apart from the real size: a view that grows past it stretches the
    // container, and when the view shrinks again the requested size comes back.
    requestedInnerSize_ = size;
    refreshBounds();
}

void ScrollView::refreshBounds() {
    Size s(std::max(requestedInnerSize_.width, contentSize_.width), std::max(requestedInnerSize_.height, contentSize_.height));
    inner_->setContentSize(s);
    // With a view 300 high and a container of 500 the offset runs from 0 to 200. The limit is not
    // negative, because s is at least as high as the view.
    axis_.setBounds(0, s.height - contentSize_.height);
    applyOffset();
}

void ScrollView::applyOffset() {
    // With the same sizes, offset 0 gives y = -200, which lines up the tops, and offset 200 gives
    // y = 0, which lines up the bottoms.
    float y = contentSize_.height - inner_->getContentSize().height + axis_.getOffset();
    if (inner_->getPosition() != Vec2(0, y)) inner_->setPosition(0, y);
}

void ScrollView::setBounceEnabled(bool enabled) {
    axis_.setBounceEnabled(enabled);
    // Setting the same bounds again makes the axis clamp at once if bounce was turned off while
    // the content was past an end and no finger holds it.
    axis_.setBounds(axis_.getMinOffset(), axis_.getMaxOffset());
    applyOffset();
}

void ScrollView::jumpToTop() {
    axis_.jumpTo(0);
    applyOffset();
}

void ScrollView::jumpToBottom() {
    axis_.jumpTo(axis_.getMaxOffset());
    applyOffset();
}

void ScrollView::jumpToPercentVertical(float percent) {
    axis_.jumpTo(axis_.getMaxOffset() * std::clamp(percent, 0.0f, 100.0f) / 100.0f);
    applyOffset();
}

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
    // The container follows at the next update(), even when seconds is 0 and the axis jumps at
    // once.
    axis_.scrollTo(axis_.getMaxOffset() * std::clamp(percent, 0.0f, 100.0f) / 100.0f, seconds);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // A size change before init() has made the container has nothing to refresh.
    if (inner_) refreshBounds();
}

// --- children ------------------------------------------------------------------------

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { inner_->addChild(child, z, name); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == inner_.get()) inner_->removeChild(child, cleanup);
    else Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }

const std::vector<Node*>& ScrollView::getContentChildren() const { return inner_->getChildren(); }

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* m = dynamic_cast<const ScrollView*>(model);
    if (!m) return;
    axis_.setBounceEnabled(m->axis_.isBounceEnabled());
    inner_->setColor(m->inner_->getColor());
    inner_->setOpacity(m->inner_->getOpacity());
    // The size goes before the offset, because jumpTo() clamps to the bounds that this call sets.
    setInnerContainerSize(m->requestedInnerSize_);
    axis_.jumpTo(m->axis_.getOffset());
    applyOffset();
}

// --- motion --------------------------------------------------------------------------

void ScrollView::onEnter() {
    Layout::onEnter();
    // A clean-up on the way out unschedules the per-frame motion.
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    // Touches are timed by this clock, so moves between two updates share one time.
    clock_ += dt;
    axis_.update(dt);
    applyOffset();
}

bool ScrollView::interceptTouch(TouchInput input, Touch* touch) {
    if (input == TouchInput::Began) {
        dragTouch_ = touch->getId();
        dragStart_ = touch->getLocation();
        dragging_ = false;
        return false;
    }
    if (touch->getId() != dragTouch_) return false;
    if (input != TouchInput::Moved) {
        if (dragging_) axis_.endDrag(clock_);
        dragging_ = false;
        dragTouch_ = -1;
        return false;
    }
    if (!dragging_) {
        float dy = touch->getLocation().y - dragStart_.y;
        if (std::fabs(dy) < kDragThreshold) return false;
        dragging_ = true;
        axis_.beginDrag(clock_);
        // Passes the whole way from the start, not just this move, so the content catches up with
        // the finger: at 6 units nothing happens, at 12 the drag begins with a step of 12.
        axis_.dragBy(dy, clock_);
    } else {
        axis_.dragBy(touch->getDelta().y, clock_);
    }
    applyOffset();
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    interceptTouch(TouchInput::Began, touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    interceptTouch(TouchInput::Moved, touch);
    Layout::onTouchMoved(touch, event);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    interceptTouch(TouchInput::Ended, touch);
    Layout::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    interceptTouch(TouchInput::Cancelled, touch);
    Layout::onTouchCancelled(touch, event);
}

}  // namespace eng::ui
