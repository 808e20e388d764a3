#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace eng {

class Node;
class Touch;

// Base of the small event structs the dispatcher hands to listeners.
class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration };

    Type getType() const { return type_; }
    // Listeners after the current one do not receive this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // Node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

protected:
    explicit Event(Type type) : type_(type) {}

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

struct EventTouch : Event {
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(Phase p) : Event(Type::Touch), phase(p) {}
    Phase phase;
    std::vector<Touch*> touches;
};

// Accelerometer reading in g, with the game time (seconds) it was taken at.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

struct EventAcceleration : Event {
    explicit EventAcceleration(const Acceleration& a) : Event(Type::Acceleration), acc(a) {}
    Acceleration acc;
};

}  // namespace eng
