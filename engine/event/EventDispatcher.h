#pragma once

#include <memory>

#include "engine/base/Types.h"
#include "engine/event/Event.h"
#include "engine/event/KeyCode.h"

namespace eng {

class Accelerometer;
class EventListener;
class InputObserver;
class Node;

// Delivers touch, keyboard and accelerometer events to listeners (see EventListener*.h).
// Order: fixed priorities below zero (lowest first), then scene-graph listeners front-most
// node first (the reverse of drawing order), then fixed priorities above zero. Listeners may
// be added or removed, and nodes destroyed, from inside any callback.
class EventDispatcher {
public:
    // Touches tracked at once; a began beyond that is ignored.
    static constexpr int kMaxTouches = 10;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener until it is removed. A listener is registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (the place of the scene-graph listeners).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    bool hasEventListener(const EventListener* listener) const;

    // Listeners attached to a node live and die with it, and follow its pause state.
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // A disabled dispatcher delivers nothing (touches in progress are forgotten).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // --- entry points of the backend and the automation runner ---------------------------
    // point is in design coordinates; id tells fingers apart (the mouse is 0).
    void dispatchTouch(EventTouch::Phase phase, int id, const Vec2& point);
    void dispatchKey(KeyCode code, bool pressed);
    void dispatchAcceleration(const Acceleration& acc);

    // Touches pressed and not yet released.
    int getActiveTouchCount() const;
    // Listeners registered now, of every kind.
    size_t getListenerCount() const;
    Accelerometer* getAccelerometer() const { return accelerometer_.get(); }

    // Hears every touch and key at the entry points above and every tilt set on the
    // accelerometer, before anything else (null: none). Not owned.
    void setInputObserver(InputObserver* observer) { observer_ = observer; }
    InputObserver* getInputObserver() const { return observer_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Accelerometer> accelerometer_;
    InputObserver* observer_ = nullptr;
    bool enabled_ = true;
};

}  // namespace eng
