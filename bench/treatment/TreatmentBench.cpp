// Prints frame figures (median, p95, worst) of the patient selection and of the treatment
// scene: idle, the two seconds after a tool is picked up (the face animating, hint arrows
// pulsing, the help picture), while it is dragged, and after it is dropped (the tool
// animating, cure particles); the engine's own CPU share of that frame, and the time from
// the tap to the first treatment frame, cold and with its pictures decoded ahead.
//
//   mirabel_bench_treatment [patient 0..5] [variant 0..2]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/BenchGame.h"
#include "engine/app/Application.h"
#include "engine/event/EventDispatcher.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"
#include "bench/common/FrameTiming.h"
#include "game/app/AppDelegate.h"
#include "game/frame/GameManager.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
using namespace bench;

void touch(eng::EventTouch::Phase phase, eng::Vec2 p) {
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p);
}

// The first tool of the bar that is on the first page and treats something.
eng::Node* firstTool(UIEyes* scene) {
    eng::Node* panel = scene->getPropPanel();
    if (!panel) return nullptr;
    for (eng::Node* icon : panel->getChildren())
        if (icon->isVisible() && icon->getPositionX() < 640) return icon;
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    int patient = argc > 1 ? std::atoi(argv[1]) : 0;
    int variant = argc > 2 ? std::atoi(argv[2]) : 0;
    const std::string dataDir = bench::useFreshDataFolder();
    eng::Application app(bench::headlessConfig(true));
    AppDelegate game;
    if (!bench::launch(app, game)) return 1;
    for (int i = 0; i < 60 * 6; ++i) app.step(kDt);
    GameManager::getInstance()->execute(EXECUTE_SELROLE);
    for (int i = 0; i < 60; ++i) app.step(kDt);
    Figures selection = figures(timeFrames(300));

    EyesData::getInstance()->setRoleResPath(patient);
    UIEyes::setNextVariant(variant);
    auto t0 = Clock::now();
    GameManager::getInstance()->execute(EXECUTE_EYES);
    eng::Director::getInstance()->drawScene();
    double enter = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // The way the selection enters it: the pictures decode during the notice's seconds.
    GameManager::getInstance()->execute(EXECUTE_SELROLE);
    for (int i = 0; i < 60; ++i) app.step(kDt);
    UIEyes::preloadResources(EyesData::getInstance()->getRoleResPath());
    for (int i = 0; i < 180; ++i) app.step(kDt);
    UIEyes::setNextVariant(variant);
    t0 = Clock::now();
    GameManager::getInstance()->execute(EXECUTE_EYES);
    eng::Director::getInstance()->drawScene();
    double enterPreloaded = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    auto* scene = dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen());
    for (int i = 0; i < 60; ++i) app.step(kDt);
    eng::Node* tool = scene ? firstTool(scene) : nullptr;
    if (!tool) {
        std::fprintf(stderr, "no tool in the bar of patient %d variant %d\n", patient, variant);
        return 1;
    }
    eng::Vec2 from = tool->getWorldPosition();
    std::vector<double> idle = timeFrames(120);
    touch(eng::EventTouch::Phase::BEGAN, from);
    std::vector<double> held = timeFrames(120);
    std::vector<double> dragging;
    for (int i = 0; i < 120; ++i) {
        touch(eng::EventTouch::Phase::MOVED, from + eng::Vec2{0, static_cast<float>(i)});
        dragging.push_back(timeFrame());
    }
    touch(eng::EventTouch::Phase::ENDED, from + eng::Vec2{0, 120});
    std::vector<double> working = timeFrames(240);

    auto* director = eng::Director::getInstance();
    eng::RenderDevice* real = director->getRenderDevice();
    NullDevice null;
    director->setRenderDevice(&null);
    touch(eng::EventTouch::Phase::BEGAN, from);
    touch(eng::EventTouch::Phase::ENDED, from + eng::Vec2{0, 120});
    Figures engineCpu = figures(timeFrames(240));
    director->setRenderDevice(real);

    std::printf("treatment benchmark (headless, software renderer, 640x1136, %s variant %d)\n",
                EyesData::getInstance()->getRoleResPath().c_str(), variant);
    print("selection steady frame", selection);
    print("treatment idle", figures(idle));
    print("treatment, tool picked up", figures(held));
    print("treatment, tool dragged", figures(dragging));
    print("treatment, tool working", figures(working));
    print("engine CPU, tool working", engineCpu);
    std::printf("  tap to first treatment frame       %6.2f ms  (goal <= 100 ms)\n", enter);
    std::printf("  same, pictures decoded ahead       %6.2f ms  (as the selection's notice does)\n", enterPreloaded);
    std::printf("  goals: frame median <= 16.7 ms, p95 <= 20 ms; engine CPU <= 1 ms\n");
    return 0;
}
