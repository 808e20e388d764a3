// The game: a window, or headless driven by an automation script.
//
//   mirabel [--headless] [--script FILE] [--out DIR] [--size WxH] [--data-dir DIR]
//           [--lang en|zh] [--no-host-overlays] [--frames N] [--screenshot FILE]
//           [--first-frame-time]
//
// --first-frame-time draws the first frame of the logo, prints the monotonic clock at that
// moment ("first-frame-monotonic-ns N") and exits: the start-up benchmark reads it.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "GameScriptCommands.h"
#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/host/DesktopHost.h"

namespace {
struct Options {
    eng::ApplicationConfig app;
    std::string script, out = ".", dataDir, lang, screenshot;
    bool overlays = true;
    bool firstFrameTime = false;
    unsigned frames = 0;
};

void usage() {
    std::fprintf(stderr,
                 "usage: mirabel [--headless] [--script FILE] [--out DIR] [--size WxH] [--data-dir DIR]\n"
                 "               [--lang en|zh] [--no-host-overlays] [--frames N] [--screenshot FILE]\n"
                 "               [--first-frame-time]\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.app.headless = true;
        else if (a == "--no-host-overlays") o.overlays = false;
        else if (a == "--first-frame-time") o.firstFrameTime = o.app.headless = true;
        else if (a == "--script" && value(o.script)) {
            // Scripts run headless; a relative path is taken from the working folder.
            o.script = std::filesystem::absolute(o.script).string();
            o.app.headless = true;
        }
        else if (a == "--out" && value(o.out)) {}
        else if (a == "--data-dir" && value(o.dataDir)) {}
        else if (a.rfind("--data-dir=", 0) == 0) o.dataDir = a.substr(11);
        else if (a == "--lang" && value(o.lang)) {}
        else if (a == "--screenshot" && value(o.screenshot)) o.app.headless = true;
        else if (a == "--frames" && value(v)) o.frames = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--size" && value(v)) {
            if (std::sscanf(v.c_str(), "%dx%d", &o.app.width, &o.app.height) != 2) return false;
        } else return false;
    }
    return true;
}

int runScripted(eng::Application& app, AppDelegate& game, const Options& o) {
    if (!app.init()) return 2;
    // Made before the launch so that `expect log` also sees the start-up lines.
    eng::ScriptRunner runner;
    runner.setOutputFolder(o.out);
    // On the virtual clock a photo's encoding takes no game time, so scripts replay exactly.
    const bool virtualClock = o.app.headless;
    runner.setFrameStepper([&app, virtualClock](float dt) {
        if (virtualClock) app.waitForCaptures();
        app.step(dt);
    });
    registerGameScriptCommands(runner);
    if (!game.applicationDidFinishLaunching()) return 2;
    if (o.firstFrameTime) {
        app.drawNow();
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-frame-monotonic-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        return 0;
    }
    int status = 0;
    if (!o.script.empty()) {
        // The runner logs its own failure line.
        if (!runner.runFile(o.script)) status = 1;
    } else {
        for (unsigned i = 0; i < o.frames; ++i) app.step(o.app.fixedDt);
    }
    if (!o.screenshot.empty() && !app.screenshot(o.screenshot)) status = status ? status : 1;
    app.waitForCaptures();
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    if (!o.dataDir.empty()) eng::FileUtils::getInstance()->setWritablePath(o.dataDir);
    if (!o.lang.empty()) eng::Device::setLanguageOverride(o.lang);

    eng::Application app(o.app);
    AppDelegate game;
    DesktopHost::Options host;
    host.drawOverlays = o.overlays;
    DesktopHost::getInstance().install(host);

    int status = o.app.headless ? runScripted(app, game, o) : app.run(game);
    DesktopHost::getInstance().uninstall();
    return status;
}
