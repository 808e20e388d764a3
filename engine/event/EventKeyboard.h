/*
 * Carries one key change to keyboard listeners: which key, and whether it went down.
 */
#pragma once

#include "engine/event/Event.h"
#include "engine/event/KeyCode.h"

namespace eng {

struct EventKeyboard : Event {
    EventKeyboard(KeyCode code, bool isPressed) : Event(Type::Keyboard), keyCode(code), pressed(isPressed) {}
    KeyCode keyCode;
    bool pressed;
};

}  // namespace eng
