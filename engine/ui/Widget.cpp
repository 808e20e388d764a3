/*
 * Feeds the touches of one listener through pressStep, whose state stays in press_, and turns the
 * answers into the highlighted look, onClicked and the callback. onTouchBegan claims a touch;
 * later input goes through pressInput, after the nearest scroll view above has been offered it and
 * may have taken it, which the widget reports as a cancel. The remaining code keeps the content
 * size in step with the picture or text and builds clones: a new instance first, then its
 * properties, then its children.
 */
#include "engine/ui/Widget.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/ui/NodeCloner.h"
#include "engine/ui/ScrollView.h"

namespace eng::ui {

Widget* Widget::create() { return createRef<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    return true;
}

// The node's destructor unregisters the listener, and only while the director lives.
Widget::~Widget() = default;

// --- touches -------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) registerListener();
    else unregisterListener();
}

// May be called repeatedly: the listener is made once and added only while it is not registered.
// The swallow flag is passed on each time, so a value set before the listener existed still
// counts.
void Widget::registerListener() {
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        // The lambdas capture a bare this, because the widget owns the listener and a counted
        // reference back would keep both alive for good.
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    listener_->setSwallowTouches(swallow_);
    if (!listener_->isRegistered()) getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::unregisterListener() {
    if (!listener_) return;
    if (listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_);
    listener_.reset();
    // No end or cancel will arrive for a finger still down. Left set, tracking would make
    // onTouchBegan refuse every touch after the widget is enabled again.
    press_ = PressState{};
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up on the way out drops the listener; a widget put back must hear again.
    if (touchEnabled_) registerListener();
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p) && isClippingParentContainsPoint(worldPoint);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // The walk goes on past the first clipper: a point inside an inner panel may still lie outside
    // an outer one.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* clipper = dynamic_cast<Layout*>(n);
        if (!clipper || !clipper->isClippingEnabled()) continue;
        Vec2 p = clipper->convertToNodeSpace(worldPoint);
        const Size& s = clipper->getContentSize();
        if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Widget::emit(TouchEventType type) {
    if (callback_) callback_(this, type);
}

// The look changes before any hook runs, so the callback already sees the new highlighted state.
// The touch handlers hold a reference during this call, since onClicked may remove the widget and
// emit still reads its members.
void Widget::pressInput(TouchInput input, bool inside) {
    PressResult r = pressStep(press_, input, inside, isInteractive());
    setHighlighted(press_.highlighted);
    if (r.event == TouchEventType::ENDED) onClicked();
    if (r.event) emit(*r.event);
}

bool Widget::offerToScrollingAncestor(TouchInput input, Touch* touch) {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* scroller = dynamic_cast<ScrollView*>(n)) return scroller->interceptTouch(input, touch);
    return false;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    // One finger at a time: a second one landing on a held widget goes to whoever is behind.
    if (press_.tracking) return false;
    Vec2 at = touch->getLocation();
    if (!pressStep(press_, TouchInput::Began, hitTest(at), isInteractive()).claim) return false;
    touchBegan_ = touchMoved_ = at;
    setHighlighted(press_.highlighted);
    // The answer is ignored here: a touch that has just begun stays with the widget, and only a
    // later move can hand it over.
    offerToScrollingAncestor(TouchInput::Began, touch);
    emit(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    // The ancestor is asked on each move, but the tracking test keeps a press that is already over
    // from being cancelled again.
    if (offerToScrollingAncestor(TouchInput::Moved, touch) && press_.tracking) {
        touchEnded_ = touchMoved_;
        return pressInput(TouchInput::Cancelled, false);
    }
    pressInput(TouchInput::Moved, hitTest(touchMoved_));
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    offerToScrollingAncestor(TouchInput::Ended, touch);
    pressInput(TouchInput::Ended, hitTest(touchEnded_));
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    offerToScrollingAncestor(TouchInput::Cancelled, touch);
    pressInput(TouchInput::Cancelled, false);
}

// --- look and size -------------------------------------------------------------------

void Widget::setFlippedX(bool flipped) { flippedX_ = flipped; }
void Widget::setFlippedY(bool flipped) { flippedY_ = flipped; }

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == ignoreSize_) return;
    ignoreSize_ = ignore;
    // Calls the base version, because the override would run onSizeChanged itself and the line
    // below would repeat it.
    if (ignore) Node::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer(const Size& rendererSize) {
    if (ignoreSize_) Node::setContentSize(rendererSize);
    // Runs even when the size is fixed, as new content may need fitting to the same rectangle.
    onSizeChanged();
}

// --- copies --------------------------------------------------------------------------

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    copy->copyProperties(this);
    for (Node* child : getContentChildren())
        if (Node* c = cloneNode(child)) copy->addChild(c, child->getLocalZOrder());
    // Children for which cloneNode gives null are left out; the others keep their z order.
    return copy;
}

void Widget::copyProperties(const Widget* model) {
    copyNodeProperties(*model, *this);
    ignoreSize_ = model->ignoreSize_;
    percent_ = model->percent_;
    flippedX_ = model->flippedX_;
    flippedY_ = model->flippedY_;
    swallow_ = model->swallow_;
    enabled_ = model->enabled_;
    // Copies of a template made after a layout was wired must report like the template.
    callback_ = model->callback_;
    copySpecialProperties(model);
    // Goes through the setter because a bare flag would create no listener. It follows the
    // swallow_ copy, so registration picks up the right value.
    setTouchEnabled(model->touchEnabled_);
    // enabled_ was assigned directly, so the look is refreshed here, once the class's own
    // properties are in place. The highlight is not copied.
    onPressStateChanged();
}

}  // namespace eng::ui
