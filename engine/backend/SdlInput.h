#pragma once

#include <vector>

#include "engine/backend/InputEvent.h"

namespace eng {

// Translates SDL's event queue into InputEvents: the left mouse button is the single touch,
// Escape and the phone's back key are the back key, the arrow keys tilt the device.
class SdlInput {
public:
    // Drains the queue; pixelRatio turns window coordinates into drawable pixels (HiDPI).
    void poll(std::vector<InputEvent>& out, float pixelRatio);

    // Tilt per held arrow key, in g.
    static constexpr double kTiltPerKey = 0.5;

private:
    struct Translator;
    bool pressed_ = false;
    Vec2 lastPixel_;
    unsigned arrowsHeld_ = 0;
};

}  // namespace eng
