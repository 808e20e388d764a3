#pragma once

#include <functional>
#include <string>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/ui/PercentLayout.h"
#include "engine/ui/PressLogic.h"

namespace eng::ui {

class ScrollView;

// Base of the UI widgets: a node that can take touches on its content rectangle and report
// them as began / moved / ended / cancelled to one callback. A touch-enabled widget owns a
// one-by-one touch listener with scene-graph priority (the front-most widget hears first);
// it swallows the touches it takes unless told otherwise.
class Widget : public Node {
public:
    using TouchEventType = ui::TouchEventType;
    // Where a picture comes from: a file, or a frame of the sprite-frame cache.
    enum class TextureResType { LOCAL, PLIST };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // --- touches ----------------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touches and shows its disabled look.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The pressed look; set while a finger holds the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // Replaces the callback (one per widget); an empty one drops touches after claiming.
    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }
    const TouchCallback& getTouchEventListener() const { return callback_; }

    // Where the current or last touch began, moved to and ended (world space).
    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

    // True when the world point lies on the content rectangle and inside every clipping
    // ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    bool isAncestorsVisible() const;

    // --- look and size ----------------------------------------------------------------
    virtual void setFlippedX(bool flipped);
    virtual void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    // true: the size follows the picture or text; false: the size is set and the picture
    // stretches to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // The size the content would take by itself (picture or text).
    virtual Size getVirtualRendererSize() const { return contentSize_; }

    const PercentLayout& getPercentLayout() const { return percent_; }
    void setPercentLayout(const PercentLayout& layout) { percent_ = layout; }

    // --- copies -----------------------------------------------------------------------
    // A deep copy of this widget and everything below it: names, tags, touch flags and
    // callbacks, pictures, texts and layout parameters.
    Widget* clone() const;

    void onEnter() override;

protected:
    Widget() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    // A fresh, initialised widget of the same class.
    virtual Widget* createCloneInstance() const { return Widget::create(); }
    // Copies what is particular to the class (pictures, texts...); called before children.
    virtual void copySpecialProperties(const Widget* model) {}
    // The children a copy must copy (a scroll view answers its inner container's).
    virtual const std::vector<Node*>& getContentChildren() const { return children_; }
    virtual void onSizeChanged() {}
    // The pressed, enabled or highlighted state changed.
    virtual void onPressStateChanged() {}
    // A press ended on the widget; runs before the callback hears ENDED.
    virtual void onClicked() {}
    // Size to take when the content's own size changes (pictures loaded, text set).
    void updateContentSizeFromRenderer(const Size& rendererSize);

    // Touch listener callbacks; ScrollView extends them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Lets the nearest scrolling ancestor see a touch that this widget took; returns true
    // when the ancestor starts scrolling and so takes the touch away.
    bool offerToScrollingAncestor(TouchInput input, Touch* touch);

    bool isInteractive() const { return enabled_ && touchEnabled_ && isAncestorsVisible(); }
    void emit(TouchEventType type);
    void pressInput(TouchInput input, bool inside);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool flippedX_ = false, flippedY_ = false;
    bool ignoreSize_ = true;
    PercentLayout percent_;

private:
    void copyProperties(const Widget* model);
    void registerListener();
    void unregisterListener();

    TouchCallback callback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    PressState press_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
};

}  // namespace eng::ui
