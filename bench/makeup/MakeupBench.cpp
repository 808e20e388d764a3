// Prints frame figures (median, p95, worst) of the treatment scene during the vision test
// (chart and lens tray up, a trial lens dragged) and with a make-up picker open over it, the
// engine's own CPU share of those frames, and the time from the touch to the picker's first
// frame. Role1Girl's second tool bar holds the test frame and the make-up tools on page 1.
//
//   mirabel_bench_makeup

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
#include "game/makeup/UISelMakeup.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
using namespace bench;

// Frames on the real renderer, then the same number with drawing left out.
struct Timed {
    Figures frame, engineCpu;
};
// Calls each(i) before the clock starts, so the input it sends is not timed, only the update and
// draw that follow. The index runs on through both halves, 0 to 2n - 1. The null device is a
// local, so the real one must be restored before returning.
template <class EachFrame>
Timed timeBoth(int n, EachFrame each) {
    std::vector<double> real, cpu;
    for (int i = 0; i < n; ++i) {
        each(i);
        real.push_back(timeFrame());
    }
    auto* director = eng::Director::getInstance();
    eng::RenderDevice* device = director->getRenderDevice();
    NullDevice null;
    director->setRenderDevice(&null);
    for (int i = 0; i < n; ++i) {
        // Counting on from n lets a drag continue: with n = 240 the real half ends at offset (39,
        // 239) and this half begins at (40, 240), without a jump.
        each(n + i);
        cpu.push_back(timeFrame());
    }
    director->setRenderDevice(device);
    return {figures(real), figures(cpu)};
}

// Sends every touch as finger 0, through the dispatcher, so it has to hit a node as a player's
// would.
void touch(eng::EventTouch::Phase phase, eng::Vec2 p) {
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p);
}

// Runs whole frames only: 6 s make 360 steps, and a fraction of a frame is dropped.
void step(eng::Application& app, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) app.step(kDt);
}
}  // namespace

int main() {
    const std::string dataDir = bench::useFreshDataFolder();
    eng::Application app(bench::headlessConfig(false));
    AppDelegate game;
    if (!bench::launch(app, game)) return 1;
    step(app, 6);
    EyesData::getInstance()->setRoleResPath(0);
    UIEyes::setNextVariant(2);
    GameManager::getInstance()->execute(EXECUTE_EYES);
    step(app, 1);
    auto* scene = dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen());
    eng::Node* test = scene && scene->getPropPanel() ? scene->getPropPanel()->getChildByName("dj_pgj") : nullptr;
    eng::Node* lenses = scene && scene->getPropPanel() ? scene->getPropPanel()->getChildByName("dj_mt") : nullptr;
    if (!test || !lenses) {
        std::fprintf(stderr, "Role1Girl's third bar has no vision test or coloured lenses\n");
        return 1;
    }
    scene->setPropBarPos(1);
    step(app, 1);
    eng::Vec2 eyes = scene->getRoleLayout()->findWithByName("Panel_Eyes_Hit")->getWorldPosition();
    touch(eng::EventTouch::Phase::BEGAN, test->getWorldPosition());
    touch(eng::EventTouch::Phase::MOVED, eyes);
    touch(eng::EventTouch::Phase::ENDED, eyes);
    for (int i = 0; i < 60 * 20 && !(scene->getSubBar() && scene->getSubBar()->getPositionY() == 180); ++i) app.step(kDt);
    if (!scene->getSubBar() || scene->getTrialLenses().empty()) {
        std::fprintf(stderr, "the lens tray did not come\n");
        return 1;
    }
    // A trial lens held and moved about over the chart, never let go.
    eng::Vec2 lens = scene->getTrialLenses().front()->getWorldPosition();
    touch(eng::EventTouch::Phase::BEGAN, lens);
    Timed vision = timeBoth(240, [lens](int i) {
        touch(eng::EventTouch::Phase::MOVED, lens + eng::Vec2{static_cast<float>(i % 200), static_cast<float>(i % 300)});
    });
    touch(eng::EventTouch::Phase::CANCELLED, lens);
    step(app, 6);

    // Ends the test: each eye gets its right lens.
    for (int eye = 0; eye < 2 && scene->getSubBar(); ++eye) {
        eng::Vec2 at = scene->getTrialLenses().at(scene->getRightLensIndex() - 1)->getWorldPosition();
        touch(eng::EventTouch::Phase::BEGAN, at);
        touch(eng::EventTouch::Phase::ENDED, at + eng::Vec2{0, 300});
        step(app, 5);
    }
    step(app, 4);
    if (scene->getOpenPicker()) {
        scene->getOpenPicker()->backKeyPressed();
        step(app, 3);
    }

    eng::Vec2 at = lenses->getWorldPosition();
    auto t0 = Clock::now();
    touch(eng::EventTouch::Phase::BEGAN, at);
    eng::Director::getInstance()->drawScene();
    double open = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    touch(eng::EventTouch::Phase::ENDED, at);
    bool opened = scene->getOpenPicker() != nullptr;
    step(app, 1);
    Timed picker = timeBoth(240, [](int) {});

    std::printf("make-up benchmark (headless, software renderer, 640x1136, Role1Girl variant 2)\n");
    print("vision test, lens dragged", vision.frame);
    print("engine CPU, vision test", vision.engineCpu);
    print("picker open over the scene", picker.frame);
    print("engine CPU, picker open", picker.engineCpu);
    std::printf("  touch to first picker frame        %6.2f ms  (goal <= 50 ms)%s\n", open, opened ? "" : "  NO PICKER");
    std::printf("  goals: frame median <= 16.7 ms, p95 <= 20 ms; engine CPU <= 1 ms\n");
    return opened ? 0 : 1;
}
