#pragma once

// The game as every screen benchmark measures it: headless on the software renderer at
// 640x1136, this build's resources, no sound device, and a data folder of its own so that a
// player's progress never colours the figures.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <stdlib.h>

#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"

namespace bench {

// Sets the drivers and the resource folder (unless the caller's environment names them) and
// makes a fresh data folder /tmp/<prefix>-XXXXXX the game writes to. Returns its path.
inline std::string useFreshDataFolder(const char* prefix = "mirabel-bench") {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("MIRABEL_RES_DIR", MIRABEL_BUILD_RES_DIR, 0);
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    std::string dir = mkdtemp(pattern.data()) ? pattern : "/tmp";
    eng::FileUtils::getInstance()->setWritablePath(dir + "/");
    return dir;
}

// drawEveryFrame: as the game runs, uploads and draws land in the frame that makes them.
inline eng::ApplicationConfig headlessConfig(bool drawEveryFrame) {
    eng::ApplicationConfig config;
    config.headless = true;
    config.drawEveryFrame = drawEveryFrame;
    config.width = 640;
    config.height = 1136;
    return config;
}

// Opens the target and launches the game; false after saying so.
inline bool launch(eng::Application& app, AppDelegate& game) {
    if (app.init() && game.applicationDidFinishLaunching()) return true;
    std::fprintf(stderr, "the game did not start\n");
    return false;
}

}  // namespace bench
