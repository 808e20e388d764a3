#pragma once

namespace eng {
class EventListenerKeyboard;
}

// Dialogs and the arcade take the game's back-key listener while they are open. Several can
// hold it at once (the arcade opened over the quit dialog by a late press); it comes back
// only when the last holder lets go.
namespace KeyboardHold {
void take(eng::EventListenerKeyboard* keyboard);
void release(eng::EventListenerKeyboard* keyboard);
}  // namespace KeyboardHold
