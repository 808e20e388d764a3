// Prints frame figures (median, p95, worst) of the result screen while its balloons rise over
// the finished patient with five stickers placed, the engine's own CPU share of that frame,
// the switch into the screen, and what a photo costs the main thread: the frame that reads
// the picture (the PNG is encoded on a worker) and the frame that hears the answer.
//
//   mirabel_bench_results

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/BenchGame.h"
#include "engine/app/Application.h"
#include "engine/app/ScreenCapture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TextureCache.h"
#include "bench/common/FrameTiming.h"
#include "game/app/AppDelegate.h"
#include "game/frame/GameManager.h"
#include "game/result/UIRateUs.h"
#include "game/result/UIResult.h"
#include "game/result/UISign.h"
#include "game/services/TRUserData.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
using namespace bench;

// Opens a dialog over the result as the result does; the switch and its fly-in frames.
template <class Dialog, class Start>
void dialogRow(const char* name, eng::Node* parent, Start start) {
    auto t0 = Clock::now();
    Dialog* dialog = Dialog::create(nullptr);
    start(dialog);
    parent->addChild(dialog, 11);
    eng::Director::getInstance()->drawScene();
    double open = since(t0);
    Figures flyIn = figures(timeFrames(60));
    std::printf("  %-34s switch %6.2f ms  ", name, open);
    std::printf("fly-in median %6.2f ms  p95 %6.2f ms  worst %6.2f ms\n", flyIn.median, flyIn.p95, flyIn.worst);
    dialog->removeFromParent();
}

UIResult* resultOf(UIEyes* scene) {
    for (eng::Node* child : scene->getChildren())
        if (auto* result = dynamic_cast<UIResult*>(child)) return result;
    return nullptr;
}

// A treated patient with the result over it and five stickers on the picture.
UIResult* openResult(double* enterMs) {
    GameManager::getInstance()->execute(EXECUTE_EYES);
    auto* scene = dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen());
    if (!scene) return nullptr;
    auto t0 = Clock::now();
    scene->createResult();
    eng::Director::getInstance()->drawScene();
    if (enterMs) *enterMs = since(t0);
    UIResult* result = resultOf(scene);
    if (!result) return nullptr;
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    for (int i = 0; i < 5; ++i) {
        result->setSignIndex(1 + 9 * i);
        eng::Vec2 p{130.0f + 95.0f * static_cast<float>(i), 500.0f + 60.0f * static_cast<float>(i % 2)};
        dispatcher->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, p);
        dispatcher->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, p);
    }
    return result;
}
}  // namespace

int main() {
    const std::string dataDir = bench::useFreshDataFolder();
    eng::Application app(bench::headlessConfig(false));
    AppDelegate game;
    if (!bench::launch(app, game)) return 1;
    // The rate invitation would cover the picture half of the time.
    TRUserData::setRateUsStutas(TRUserData::kRateUs, true);
    for (int i = 0; i < 60 * 6; ++i) app.step(kDt);
    EyesData::getInstance()->setRoleResPath(0);
    UIEyes::setNextVariant(0);

    double enter = 0;
    if (!openResult(&enter)) {
        std::fprintf(stderr, "the result screen did not open\n");
        return 1;
    }
    Figures busy = figures(timeFrames(300));  // the balloons take 5.5 s to leave

    // As the treatment does while its last tool works: the result's pictures decoded ahead.
    GameManager::getInstance()->execute(EXECUTE_EYES);
    UIResult::preloadResources();
    for (int i = 0; i < 120; ++i) app.step(kDt);
    // The decodes run at low priority: on a loaded machine they may still be under way here.
    eng::TextureCache::getInstance()->waitForPreloads(eng::Director::getInstance()->getRenderDevice());
    double enterPreloaded = 0;
    if (auto* again = dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen())) {
        auto t0 = Clock::now();
        again->createResult();
        eng::Director::getInstance()->drawScene();
        enterPreloaded = since(t0);
    }

    auto* director = eng::Director::getInstance();
    eng::RenderDevice* real = director->getRenderDevice();
    NullDevice null;
    director->setRenderDevice(&null);
    openResult(nullptr);
    Figures engineCpu = figures(timeFrames(300));
    director->setRenderDevice(real);

    // A photo of the settled screen, ten times: the reading frame and the answering frame.
    std::vector<double> reading, answering, encoding, plain;
    for (int i = 0; i < 10; ++i) {
        auto t0 = Clock::now();
        app.step(kDt);
        director->drawScene();
        plain.push_back(since(t0));
        bool answered = false;
        eng::captureScreen([&answered](bool, const std::string&) { answered = true; }, "GamePic_bench.png");
        t0 = Clock::now();
        app.step(kDt);
        reading.push_back(since(t0));
        t0 = Clock::now();
        app.waitForCaptures();
        encoding.push_back(since(t0));
        t0 = Clock::now();
        app.step(kDt);
        answering.push_back(since(t0));
        if (!answered) std::fprintf(stderr, "photo %d was not answered\n", i);
    }

    std::printf("result screen benchmark (headless, software renderer, 640x1136, %s)\n",
                EyesData::getInstance()->getRoleResPath().c_str());
    print("balloons rising, five stickers", busy);
    print("engine CPU, same moment", engineCpu);
    std::printf("  switch into the result screen      %6.2f ms\n", enter);
    std::printf("  same, pictures decoded ahead       %6.2f ms  (as the treatment's last tool does)\n", enterPreloaded);
    print("plain frame, drawn", figures(plain));
    print("photo: frame that reads the picture", figures(reading));
    print("photo: frame that hears the answer", figures(answering));
    print("photo: worker encode (waited here)", figures(encoding));
    eng::Node* scene = GameManager::getInstance()->getCurrentScreen();
    dialogRow<UISign>("sticker board", scene, [](UISign*) {});
    dialogRow<UIRateUs>("rate dialog", scene, [](UIRateUs* d) { d->createInAnimate({320, 568}); });
    std::printf("  goals: frame median <= 16.7 ms; engine CPU <= 1 ms; a photo costs the main thread <= one frame\n");
    return 0;
}
