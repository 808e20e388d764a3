#pragma once

#include "engine/app/ScriptRunner.h"

namespace eng {

// tap, press, move, release, drag, back, tilt, wait, screenshot, dump, log and expect.
void registerBuiltinScriptCommands(ScriptRunner& runner);

}  // namespace eng
