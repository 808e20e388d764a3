#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace eng {

// Something a Menu can press: it shows a selected look while a finger is on it and calls its
// callback when the touch ends on it. A disabled item ignores touches.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool init() override { return init(nullptr); }
    bool init(const Callback& callback);

    void setCallback(const Callback& callback) { callback_ = callback; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    virtual void selected();
    virtual void unselected();
    // Calls the callback when enabled; the item may be removed by it.
    virtual void activate();

    // True when the design point lies on the item's content rectangle.
    bool hitTest(const Vec2& worldPoint) const;

protected:
    MenuItem() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);
    // The pictures of the current state changed (enabled, selected).
    virtual void updateImagesVisibility() {}

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace eng
