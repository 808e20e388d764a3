#pragma once

#include <cstdint>
#include <optional>

namespace eng::ui {

// The phases a widget reports to its touch callback.
enum class TouchEventType : uint8_t { BEGAN, MOVED, ENDED, CANCELED };

// What reaches a widget from its touch listener.
enum class TouchInput : uint8_t { Began, Moved, Ended, Cancelled };

struct PressState {
    bool tracking = false;     // this widget claimed the touch
    bool highlighted = false;  // the finger is on it (pressed look)
};

// `inside`: the point hits the widget (clipping ancestors included).
// `interactive`: enabled, touch-enabled and visible up to the root.
struct PressResult {
    bool claim = false;  // answer to Began: take the touch
    std::optional<TouchEventType> event;
};

// Press behaviour as a pure function of the input and the state:
//
//   state     input      inside interactive | claim  event     highlighted  tracking after
//   idle      Began      yes    yes         | yes    BEGAN     yes          yes
//   idle      Began      no/-   -/no        | no     -         no           no
//   tracking  Moved      yes    yes         |        MOVED     yes          yes
//   tracking  Moved      no     yes         |        MOVED     no           yes
//   tracking  Ended      yes    yes         |        ENDED     no           no
//   tracking  Ended      no     yes         |        CANCELED  no           no
//   tracking  Cancelled  -      -           |        CANCELED  no           no
//   tracking  Moved/End  -      no          |        CANCELED  no           no   (disabled mid-press)
//   idle      Moved/Ended/Cancelled         |        -         unchanged    no
PressResult pressStep(PressState& state, TouchInput input, bool inside, bool interactive);

}  // namespace eng::ui
