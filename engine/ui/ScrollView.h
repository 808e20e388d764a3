#pragma once

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollAxis.h"

namespace eng::ui {

// A vertical scrolling panel. Its children live in an inner container that may be taller
// than the view; a finger drags it (with inertia after a flick and a bounce past the ends)
// and the view clips it. A drag that starts on a widget inside takes the touch from that
// widget once the finger has moved far enough, and the widget reports CANCELED.
class ScrollView : public Layout {
public:
    // How far a finger moves before a touch on a child becomes a drag of the view.
    static constexpr float kDragThreshold = 10.0f;

    static ScrollView* create();
    bool init() override;

    Layout* getInnerContainer() const { return inner_.get(); }
    // Never smaller than the view; the top stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Vec2 getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled);
    bool isBounceEnabled() const { return axis_.isBounceEnabled(); }

    void jumpToTop();
    void jumpToBottom();
    // 0 shows the top, 100 the bottom.
    void jumpToPercentVertical(float percent);
    void scrollToTop(float seconds) { axis_.scrollTo(0, seconds); }
    void scrollToBottom(float seconds) { axis_.scrollTo(axis_.getMaxOffset(), seconds); }
    void scrollToPercentVertical(float percent, float seconds);
    bool isScrolling() const { return axis_.isMoving(); }
    // How far the content is scrolled down from the top.
    float getScrollOffset() const { return axis_.getOffset(); }

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    void update(float dt) override;

    // A widget inside saw a phase of a touch it took; true while this view drags with it.
    bool interceptTouch(TouchInput input, Touch* touch);

protected:
    ScrollView() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return ScrollView::create(); }
    void copySpecialProperties(const Widget* model) override;
    const std::vector<Node*>& getContentChildren() const override;
    void onSizeChanged() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void applyOffset();
    void refreshBounds();

    RefPtr<Layout> inner_;
    Size requestedInnerSize_;
    ScrollAxis axis_;
    double clock_ = 0;
    int dragTouch_ = -1;
    Vec2 dragStart_;
    bool dragging_ = false;
};

}  // namespace eng::ui
