#pragma once

namespace eng {
class ScriptRunner;
}

// Script commands for the kit: waiting for its network work, showing the banner and the
// full-screen ad on demand, refreshing the promotions now (docs in the README).
void registerKitScriptCommands(eng::ScriptRunner& runner);
