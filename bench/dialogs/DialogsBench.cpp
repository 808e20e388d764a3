// Prints frame figures (median, p95, worst) of the treatment scene with the sterilisation
// dialog up (five germs moving, then splats fading and the win sparkle) and with the care
// checklist up (entries popping in, then at rest); the engine's own CPU share of the germ
// frame; and the time from the request to the first frame of each dialog.
//
//   mirabel_bench_dialogs [patient 0..5]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/BenchGame.h"
#include "engine/app/Application.h"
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
#include "game/treatment/UIHuli.h"
#include "game/treatment/UIShaJun.h"

namespace {
using namespace bench;

// Starts the headless game, opens the treatment screen of the chosen patient and measures both
// dialogs one after the other on that single scene. The order matters, since each phase begins
// where the last one left the scene: germs moving, germs killed, germs again on a device that
// draws nothing, then the checklist once the scene's children are gone. openGerms times creation,
// adding and one draw without a scheduler update, and killAll plays the player's part by handing
// touches straight to the dialog.
UIShaJun* openGerms(UIEyes* scene, double& openMs) {
    auto t0 = Clock::now();
    UIShaJun* dialog = UIShaJun::create();
    scene->addChild(dialog, 11);
    eng::Director::getInstance()->drawScene();
    openMs = since(t0);
    return dialog;
}

// Panels are numbered from 1, hence the inclusive bound. Each gets a lone ENDED touch under its
// own name, all within one call, so the splats start together.
void killAll(UIShaJun* dialog) {
    for (int n = 1; n <= UIShaJun::kGerms; ++n) {
        eng::Node* panel = dialog->getLayout()->findWithByName("Panel_XJ_" + std::to_string(n));
        dialog->onTouchEvent(panel, panel->getName(), BaseLayer::TouchType::ENDED);
    }
}
}  // namespace

int main(int argc, char** argv) {
    // With no argument, or one that atoi cannot read, this is patient 0.
    int patient = argc > 1 ? std::atoi(argv[1]) : 0;
    const std::string dataDir = bench::useFreshDataFolder();
    eng::Application app(bench::headlessConfig(false));
    AppDelegate game;
    if (!bench::launch(app, game)) return 1;
    // 360 steps of 1/60 s: six seconds of game time pass before the screen changes.
    for (int i = 0; i < 60 * 6; ++i) app.step(kDt);
    EyesData::getInstance()->setRoleResPath(patient);
    UIEyes::setNextVariant(1);
    GameManager::getInstance()->execute(EXECUTE_EYES);
    // Null when the current screen is missing or of another type, which ends the run.
    auto* scene = dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen());
    if (!scene) {
        std::fprintf(stderr, "no treatment scene\n");
        return 1;
    }
    for (int i = 0; i < 60; ++i) app.step(kDt);

    double germsOpen = 0;
    UIShaJun* germs = openGerms(scene, germsOpen);
    for (int i = 0; i < 60; ++i) app.step(kDt);
    // 300 frames are 5 s; once sorted, the median is entry 150 and the p95 entry 300 * 95 / 100 =
    // 285.
    Figures moving = figures(timeFrames(300));
    killAll(germs);
    Figures won = figures(timeFrames(300));  // splats fade, sparkle, shrink: gone by 4.5 s

    auto* director = eng::Director::getInstance();
    eng::RenderDevice* real = director->getRenderDevice();
    NullDevice null;
    // The director keeps this pointer to a local, so the real device has to be back before main
    // returns: null is destroyed ahead of app.
    director->setRenderDevice(&null);
    double ignored = 0;
    // This opening time is dropped, as nothing is rendered in it.
    openGerms(scene, ignored);
    for (int i = 0; i < 60; ++i) app.step(kDt);
    Figures engineCpu = figures(timeFrames(300));
    director->setRenderDevice(real);
    // Takes out every child, not just the germs, so the checklist's frames carry none of their
    // cost.
    scene->removeAllChildrenWithCleanup(true);

    auto t0 = Clock::now();
    UIHuli* checklist = UIHuli::create();
    checklist->initData(scene->getNowPropStutas());
    checklist->createInAnimate({580, 1080});
    scene->addChild(checklist, 11);
    director->drawScene();
    double huliOpen = since(t0);
    // Starts right after the opening frame; these 90 frames cover 1.5 s, and the resting run
    // follows on without a gap.
    Figures popping = figures(timeFrames(90));
    Figures resting = figures(timeFrames(120));

    std::printf("dialogs benchmark (headless, software renderer, 640x1136, %s variant 1)\n",
                EyesData::getInstance()->getRoleResPath().c_str());
    print("sterilisation, five germs moving", moving);
    print("sterilisation, splats and sparkle", won);
    print("engine CPU, five germs moving", engineCpu);
    print("checklist, entries popping in", popping);
    print("checklist, at rest", resting);
    std::printf("  open sterilisation to first frame    %6.2f ms\n", germsOpen);
    std::printf("  open checklist to first frame        %6.2f ms  (goal <= 50 ms)\n", huliOpen);
    // Goals are only printed beside the figures; the exit code does not depend on them.
    std::printf("  goals: frame median <= 16.7 ms, p95 <= 20 ms; engine CPU <= 1 ms\n");
    return 0;
}
