#pragma once

#include "engine/base/Types.h"
#include "engine/event/Event.h"
#include "engine/event/KeyCode.h"

namespace eng {

// Hears every piece of player input as it enters the engine, whatever its source (the
// window, an automation script, a monkey): the dispatcher's touch and key entry points and
// the accelerometer's setter. A recorder listens here so that one place sees it all.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    // point is in design coordinates; id tells fingers apart (the mouse is 0).
    virtual void touchCameIn(EventTouch::Phase phase, int id, const Vec2& point) = 0;
    virtual void keyCameIn(KeyCode code, bool pressed) = 0;
    // In g.
    virtual void tiltCameIn(double x, double y, double z) = 0;
};

}  // namespace eng
