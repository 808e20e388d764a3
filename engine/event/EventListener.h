#pragma once

#include "engine/base/Ref.h"

namespace eng {

class EventDispatcher;
class Node;

// Base of the listeners. A listener is registered once, either for a node (scene-graph
// priority: the front-most node hears first, and only while the node is running and not
// paused) or with a fixed priority. clone() makes an unregistered copy with the same
// callbacks, for registering the same behaviour again.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Acceleration };

    Type getType() const { return type_; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    // The node the listener was registered for; null for fixed priority or after removal.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

    virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}
    void copyStateFrom(const EventListener& other) { enabled_ = other.enabled_; }

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

}  // namespace eng
