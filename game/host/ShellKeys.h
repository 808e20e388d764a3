#pragma once

#include <string>

namespace eng {
class Application;
}

// Keys the desktop shell answers itself: F11 toggles fullscreen, F12 saves a picture of
// the game to the gallery folder (<pictures>/Mirabel/) with a short white flash.
namespace ShellKeys {

void install(eng::Application& app);
// File name for a screenshot taken at `when` (seconds since the epoch, local time).
std::string screenshotName(long long when);
// Saves the picture and flashes; the saved path, empty on failure (logged).
std::string takeScreenshot(eng::Application& app);

}  // namespace ShellKeys
