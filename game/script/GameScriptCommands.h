#pragma once

namespace eng {
class ScriptRunner;
}

// Script commands that read the game's side: the audio request log, the host shell's calls
// and its check for grown-ups.
//   expect-music playing|paused|stopped
//   expect-effects-volume <v>
//   expect-host-call <method> [count]
//   gate pass|cancel
void registerGameScriptCommands(eng::ScriptRunner& runner);
