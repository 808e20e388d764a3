/*
 * Advances one touch through its press state and returns what to claim and report; finish resets
 * the state on each path that ends a press.
 */
#include "engine/ui/PressLogic.h"

namespace eng::ui {

namespace {

PressResult finish(PressState& s, TouchEventType event) {
    s = PressState{};
    return {false, event};
}

}  // namespace

PressResult pressStep(PressState& s, TouchInput input, bool inside, bool interactive) {
    if (input == TouchInput::Began) {
        bool claim = inside && interactive;
        // Began overwrites the state, so a touch that is not claimed also clears a press left
        // over.
        s = PressState{claim, claim};
        return {claim, claim ? std::optional(TouchEventType::BEGAN) : std::nullopt};
    }
    if (!s.tracking) return {};
    if (input == TouchInput::Cancelled || !interactive) return finish(s, TouchEventType::CANCELED);
    if (input == TouchInput::Moved) {
        s.highlighted = inside;
        return {false, TouchEventType::MOVED};
    }
    return finish(s, inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

}  // namespace eng::ui
