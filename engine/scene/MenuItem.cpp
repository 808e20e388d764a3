/*
 * Holds a pressable node's callback and its enabled and selected flags. Changes to the flags end
 * in updateImagesVisibility(), the hook where subclasses switch pictures.
 */
#include "engine/scene/MenuItem.h"

namespace eng {

MenuItem* MenuItem::create(const Callback& callback) { return createRef<MenuItem>(callback); }

bool MenuItem::init(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // An item disabled while pressed must not look pressed when it is enabled again.
    if (!enabled) selected_ = false;
    updateImagesVisibility();
}

void MenuItem::selected() {
    selected_ = true;
    updateImagesVisibility();
}

void MenuItem::unselected() {
    selected_ = false;
    updateImagesVisibility();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (and the menu) from the tree.
    RefPtr<MenuItem> keep(this);
    // A copy is called because the callback may use setCallback(), which would replace the
    // function while it runs.
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

}  // namespace eng
