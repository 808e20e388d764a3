/*
 * Creates and copies acceleration listeners, each built around one callback.
 */
#include "engine/event/EventListenerAcceleration.h"

#include <utility>

namespace eng {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    return createRef<EventListenerAcceleration>(std::move(callback));
}

bool EventListenerAcceleration::init(Callback callback) {
    onAccelerationEvent = std::move(callback);
    return true;
}

// Only the callback and the enabled flag carry over; node, priority and pause state keep their
// defaults until the copy is registered.
EventListenerAcceleration* EventListenerAcceleration::clone() const {
    auto* copy = create(onAccelerationEvent);
    copy->copyStateFrom(*this);
    return copy;
}

}  // namespace eng
