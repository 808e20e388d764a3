#pragma once

// What the player sees, as one line: the screen, dialogs, pickers and arcade panels open in
// the running scene, outermost first ("UISelRole + miniGameSelector + miniGameFindDiff").
// Two frames with different lines are a switch.

#include <string>

namespace playthrough {

std::string onScreen();

}  // namespace playthrough
