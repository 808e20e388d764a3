/*
 * Installs one key hook on the application and saves screenshots under names built from the local
 * time. The hook calls takeScreenshot(), which picks a free file name, saves and then flashes.
 */
#include "game/host/ShellKeys.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "game/host/DesktopHost.h"
#include "game/host/HostOverlays.h"

namespace ShellKeys {

std::string screenshotName(long long when) {
    std::time_t t = static_cast<std::time_t>(when);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "Mirabel-%Y%m%d-%H%M%S", &local);
    return buf;
}

std::string takeScreenshot(eng::Application& app) {
    namespace fs = std::filesystem;
    const fs::path folder = DesktopHost::picturesFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string stem = screenshotName(static_cast<long long>(std::time(nullptr)));
    // Further names count from 2: stem.png, stem-2.png, stem-3.png, until one is free.
    fs::path path = folder / (stem + ".png");
    // Two presses within a second keep both pictures.
    for (int n = 2; fs::exists(path, ec); ++n) path = folder / (stem + "-" + std::to_string(n) + ".png");
    if (!app.savePicture(path.string(), true)) return {};
    eng::logInfo("screenshot saved to %s", path.c_str());
    // Flashing comes after the save, so the flash is not in the picture.
    HostOverlays::showFlash();
    return path.string();
}

void install(eng::Application& app) {
    // For both keys press and release return true, but only the press acts. app is held by
    // reference and must outlive the hook.
    app.setKeyHook([&app](eng::KeyCode code, bool pressed) {
        if (code == eng::KeyCode::KEY_F11) {
            if (pressed) app.toggleFullscreen();
            return true;
        }
        if (code == eng::KeyCode::KEY_F12) {
            if (pressed) takeScreenshot(app);
            return true;
        }
        return false;
    });
}

}  // namespace ShellKeys
