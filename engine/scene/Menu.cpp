/*
 * Follows one touch at a time from press to release and keeps the item under it selected.
 * tracking_ means a touch is claimed; during it selected_ may be null, when the finger is off
 * every item. Began, moved and ended each hit-test anew through itemForTouch(), so an item hidden,
 * disabled or removed mid-touch stops counting at the next event.
 */
#include "engine/scene/Menu.h"

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace eng {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) { return createRef<Menu>(items); }

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    // Later items get a higher z and so win where items overlap; null entries are skipped.
    int z = 0;
    for (MenuItem* item : items)
        if (item) Node::addChild(item, z++);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The handlers capture a bare pointer, so the listener the menu owns does not in turn keep the
    // menu alive.
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    return true;
}

void Menu::onEnter() {
    Node::onEnter();
    registerListener();
}

void Menu::onExit() {
    // Without this the item would keep its pressed look and tracking_ would refuse every touch
    // after the menu is added again.
    if (tracking_) onTouchCancelled();
    Node::onExit();
}

void Menu::registerListener() {
    // A clean-up drops the node's listeners; a menu added again must hear touches again.
    if (listener_ && !listener_->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

bool Menu::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) {
    // The backward walk below relies on the children being in draw order.
    sortAllChildren();
    // Front-most first: the last child drawn is on top.
    for (size_t i = children_.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children_[i]);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(touch->getLocation())) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is tracked. enabled_ is read only here, so disabling
    // the menu does not end a press under way.
    if (tracking_ || !enabled_ || !shownOnScreen()) return false;
    selected_ = itemForTouch(touch);
    if (!selected_) return false;
    tracking_ = true;
    selected_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    // Sliding onto another item selects that one; the press is not tied to the item it began on.
    MenuItem* item = itemForTouch(touch);
    if (item == selected_) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (selected_) selected_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    // The press is over before the callback runs, so an onExit() it causes finds nothing to
    // cancel.
    tracking_ = false;
    RefPtr<MenuItem> item = std::move(selected_);
    if (!item) return;
    // The callback may remove this menu from the tree.
    RefPtr<Menu> keep(this);
    item->unselected();
    // An item removed while pressed is no longer under the touch, so it is not activated.
    if (itemForTouch(touch) == item.get()) item->activate();
}

void Menu::onTouchCancelled() {
    tracking_ = false;
    if (selected_) selected_->unselected();
    selected_ = nullptr;
}

}  // namespace eng
