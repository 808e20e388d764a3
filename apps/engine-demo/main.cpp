// A small scene that shows the engine working, in a window or headless.
//
//   engine-demo [--headless] [--script FILE] [--out DIR] [--screenshot FILE] [--frames N] [--size WxH]
//
// Without a display it runs headless. Headless, it steps N frames (default 120) of 1/60 s, or
// runs the automation script, then writes the screenshot if one was asked for.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DemoScene.h"
#include "engine/app/Application.h"
#include "engine/app/ApplicationDelegate.h"
#include "engine/app/ScriptRunner.h"
#include "engine/scene/Director.h"

namespace {

struct Options {
    eng::ApplicationConfig app;
    std::string script, screenshot, out = ".";
    unsigned frames = 0;
};

class DemoApp : public eng::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director* director = eng::Director::getInstance();
        director->setDesignResolutionSize(640, 1136, eng::ResolutionPolicy::FIXED_WIDTH);
        director->runWithScene(DemoScene::create());
        return true;
    }
    void applicationDidEnterBackground() override { eng::Director::getInstance()->pause(); }
    void applicationWillEnterForeground() override { eng::Director::getInstance()->resume(); }
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--headless") o.app.headless = true;
        // Absolute, since the runner looks relative names up along the resource search paths.
        else if (a == "--script" && hasValue) o.script = std::filesystem::absolute(argv[++i]).string(), o.app.headless = true;
        else if (a == "--screenshot" && hasValue) o.screenshot = argv[++i];
        else if (a == "--out" && hasValue) o.out = argv[++i];
        else if (a == "--frames" && hasValue) o.frames = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.app.width, &o.app.height) != 2) return false;
        } else return false;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) o.app.headless = true;
    return true;
}

int runHeadless(eng::Application& app, DemoApp& demo, const Options& o) {
    if (!app.init() || !demo.applicationDidFinishLaunching()) return 2;
    int status = 0;
    if (!o.script.empty()) {
        eng::ScriptRunner runner;
        runner.setOutputFolder(o.out);
        runner.setFrameStepper([&app](float dt) { app.step(dt); });
        if (!runner.runFile(o.script)) status = 1;
    } else {
        for (unsigned i = 0; i < (o.frames ? o.frames : 120); ++i) app.step(o.app.fixedDt);
    }
    if (!o.screenshot.empty() && !app.screenshot(o.screenshot)) status = status ? status : 1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: engine-demo [--headless] [--script FILE] [--out DIR] [--screenshot FILE] "
                     "[--frames N] [--size WxH]\n");
        return 2;
    }
    o.app.title = "Mirabel engine demo";
    o.app.maxFrames = o.frames;
    eng::Application app(o.app);
    DemoApp demo;
    const int status = o.app.headless ? runHeadless(app, demo, o) : app.run(demo);
    if (!o.app.headless && status == 0 && !o.screenshot.empty() && !app.screenshot(o.screenshot)) return 1;
    return status;
}
