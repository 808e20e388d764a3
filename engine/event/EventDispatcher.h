#pragma once

namespace eng {

class EventListener;
class Node;

// Delivers touch, keyboard and accelerometer events to listeners (see Event*.h).
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Listeners attached to a node live and die with it, and follow its pause state.
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
