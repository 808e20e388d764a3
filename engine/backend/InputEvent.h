#pragma once

#include <variant>

#include "engine/base/Types.h"
#include "engine/event/KeyCode.h"

namespace eng {

// What the window's events mean to the engine, before any of it reaches the dispatcher.
// Pointer positions are frame pixels, y down, as the window reports them.
struct PointerPressed { Vec2 pixel; };
struct PointerMoved { Vec2 pixel; };
struct PointerReleased { Vec2 pixel; };
// The press was interrupted (the window lost focus while the button was down).
struct PointerCancelled { Vec2 pixel; };
struct KeyChanged { KeyCode code; bool pressed; };
// Tilt in g from the arrow keys.
struct TiltChanged { double x, y; };
struct FrameResized {};
// The window's picture was lost (another window lay over it) and must be drawn again.
struct FrameExposed {};
struct WentToBackground {};
struct CameToForeground {};
struct QuitRequested {};

using InputEvent = std::variant<PointerPressed, PointerMoved, PointerReleased, PointerCancelled, KeyChanged,
                                TiltChanged, FrameResized, FrameExposed, WentToBackground, CameToForeground, QuitRequested>;

}  // namespace eng
