/*
 * Creates keyboard listeners and clones them through create, so a copy starts unregistered, with
 * the same callbacks and enabled flag.
 */
#include "engine/event/EventListenerKeyboard.h"

namespace eng {

EventListenerKeyboard* EventListenerKeyboard::create() { return createRef<EventListenerKeyboard>(); }

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* copy = create();
    copy->copyStateFrom(*this);
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

}  // namespace eng
