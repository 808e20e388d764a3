#pragma once

#include <functional>

#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace eng {

// Hears the readings the Accelerometer sends while it is enabled.
class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(Callback callback);
    bool init(Callback callback);
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}

    EventListenerAcceleration* clone() const override;

    Callback onAccelerationEvent;
};

}  // namespace eng
