#pragma once

#include <vector>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/MenuItem.h"

namespace eng {

// A holder of menu items that turns touches into presses: a touch that starts on an enabled
// item selects it, moving off unselects it, and ending on it activates it. The menu claims
// and swallows touches that start on one of its items, through a scene-graph listener.
// It sits at (0, 0) of its parent, covering the visible area.
class Menu : public Node {
public:
    static Menu* create() { return createWithArray({}); }
    template <class... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray({first, rest...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    bool init() override { return init(std::vector<MenuItem*>{}); }
    bool init(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item under the finger between began and ended, if any.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    MenuItem* itemForTouch(const Touch* touch);
    bool shownOnScreen() const;
    void registerListener();

    RefPtr<EventListenerTouchOneByOne> listener_;
    // Held so that an item removed while pressed stays valid until the touch ends.
    RefPtr<MenuItem> selected_;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace eng
