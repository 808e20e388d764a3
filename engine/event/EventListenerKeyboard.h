/*
 * Lets callers hear key presses and releases through two separate callbacks.
 */
#pragma once

#include <functional>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"

namespace eng {

class EventListenerKeyboard : public EventListener {
public:
    using Callback = std::function<void(KeyCode, Event*)>;

    static EventListenerKeyboard* create();
    bool init() { return true; }
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}

    EventListenerKeyboard* clone() const override;

    // Either callback may stay empty: dispatchKey skips a listener that has none for the change.
    Callback onKeyPressed;
    Callback onKeyReleased;
};

}  // namespace eng
