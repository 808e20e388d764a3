// Main-thread time of every frame around each screen switch, headless with the software
// renderer drawing every frame (so texture uploads count where they happen). For each switch:
// the frame that made the switch, and the median, p95 and worst frame of the second after it
// (the new screen's entrance, its busiest moment). Prints figures; never a test.
// Run it on two cores or more: the next screen's pictures decode on a worker thread.
//
//   mirabel_bench_screens [repeats]
//
// A screen that lands adds a row to kSwitches: the move that leaves, how to tell it arrived.
// Every dialog, picker and game-over panel is met in the play-through instead
// (bench/playthrough: its table of switches).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/BenchGame.h"
#include "engine/app/Application.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/arcade/airjump/miniGameAirJump.h"
#include "game/arcade/dart/miniGameDart.h"
#include "game/arcade/finddiff/miniGameFindDiff.h"
#include "game/arcade/fishing/miniGameFishing.h"
#include "game/arcade/flybird/miniGameFlyBird.h"
#include "game/arcade/hamster/miniGameHamster.h"
#include "game/arcade/jewels/miniGameJewels.h"
#include "game/arcade/krakout/miniGameKrakout.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniGameShared.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/GameManager.h"
#include "game/screens/UIHead.h"
#include "game/screens/UISelRole.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

BaseLayer* currentScreen() { return GameManager::getInstance()->getCurrentScreen(); }

// The first node of the running scene, depth first, that is a T and passes `match`.
template <class T>
T* findInScene(eng::Node* from, const std::function<bool(T*)>& match) {
    if (!from) return nullptr;
    if (auto* node = dynamic_cast<T*>(from); node && match(node)) return node;
    for (eng::Node* child : from->getChildren())
        if (T* found = findInScene<T>(child, match)) return found;
    return nullptr;
}

template <class T>
T* findInScene(const std::function<bool(T*)>& match = [](T*) { return true; }) {
    return findInScene<T>(eng::Director::getInstance()->getRunningScene(), match);
}

template <class T>
bool showing() {
    return findInScene<T>() != nullptr;
}

// A finger's tap on the middle of a node, as the player makes it.
void tap(eng::Node* node) {
    if (!node) {
        std::fprintf(stderr, "nothing to tap\n");
        return;
    }
    auto* events = eng::Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, node->getWorldPosition());
    events->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, node->getWorldPosition());
}

void tapNamed(const std::string& name) {
    tap(findInScene<eng::Node>([&](eng::Node* n) { return n->getName() == name && n->isVisible(); }));
}

void tapGame(int index) {
    miniGameSelector* chooser = findInScene<miniGameSelector>();
    tap(findInScene<eng::Node>(chooser, [&](eng::Node* n) { return n->getTag() == index; }));
}

void run(eng::Application& app, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) app.step(1.0f / 60.0f);
}

// A screen on show with its entrance over; a leftover arcade is closed first.
void open(eng::Application& app, int screen) {
    miniGameShared::getInstance()->closeMiniGames();
    if (screen == EXECUTE_EYES) EyesData::getInstance()->setRoleResPath(0);
    GameManager::getInstance()->execute(screen);
    run(app, 6.0f);
}

struct Switch {
    const char* name;
    // Called on a running game: shows the screen before and makes the player's move.
    std::function<void(eng::Application&)> start;
    // True once the next screen shows; the longest game time to wait for it.
    std::function<bool()> arrived;
    float waitSeconds;
};

// The chooser from the title, then the game of that button.
template <class Game>
Switch arcadeGame(const char* name, int button) {
    return {name,
            [button](eng::Application& app) {
                open(app, EXECUTE_HEAD);
                tapNamed("Button_Mini");
                run(app, 2.0f);
                tapGame(button);
            },
            showing<Game>, 2.0f};
}

const Switch kSwitches[] = {
    {"logo -> title", [](eng::Application&) { GameManager::getInstance()->execute(EXECUTE_LOGO); }, showing<UIHead>,
     6.0f},
    {"title -> selection",
     [](eng::Application& app) {
         open(app, EXECUTE_HEAD);
         tapNamed("Button_Play");
     },
     showing<UISelRole>, 2.0f},
    {"selection -> treat.",
     [](eng::Application& app) {
         open(app, EXECUTE_SELROLE);
         tapNamed("Img_Head_1");
     },
     showing<UIEyes>, 6.0f},
    {"treat. -> selection",
     [](eng::Application& app) {
         open(app, EXECUTE_EYES);
         currentScreen()->backKeyPressed();
     },
     showing<UISelRole>, 2.0f},
    {"treat. -> title",
     [](eng::Application& app) {
         open(app, EXECUTE_EYES);
         tapNamed("Button_Home");
     },
     showing<UIHead>, 2.0f},
    {"title -> arcade",
     [](eng::Application& app) {
         open(app, EXECUTE_HEAD);
         tapNamed("Button_Mini");
     },
     showing<miniGameSelector>, 2.0f},
    arcadeGame<miniGameJewels>("arcade -> Jewels", 0),
    arcadeGame<miniGameHamster>("arcade -> Hamster", 1),
    arcadeGame<miniGameFlyBird>("arcade -> FlyBird", 2),
    arcadeGame<miniGameAirJump>("arcade -> AirJump", 3),
    arcadeGame<miniGameFindDiff>("arcade -> FindDiff", 4),
    arcadeGame<miniGameFishing>("arcade -> Fishing", 5),
    arcadeGame<miniGameKrakout>("arcade -> Krakout", 6),
    arcadeGame<miniGameDart>("arcade -> Dart", 7),
};

struct Figures {
    std::vector<double> switchFrames, after;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

double frameMs(eng::Application& app) {
    const auto t0 = Clock::now();
    app.step(kDt);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One switch: frames until the screen changes, then one second of the new screen.
void measure(eng::Application& app, const Switch& s, Figures& f) {
    s.start(app);
    for (int i = 0; i < int(s.waitSeconds / kDt); ++i) {
        const double ms = frameMs(app);
        if (!s.arrived()) continue;
        f.switchFrames.push_back(ms);
        for (int k = 0; k < 60; ++k) f.after.push_back(frameMs(app));
        return;
    }
    std::fprintf(stderr, "%s: no switch within %.1f s\n", s.name, s.waitSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    bench::useFreshDataFolder("mirabel-bench-screens");
    eng::Application app(bench::headlessConfig(true));
    AppDelegate game;
    if (!app.init()) return 1;
    const auto t0 = Clock::now();
    if (!game.applicationDidFinishLaunching()) return 1;
    const double launch = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() + frameMs(app);

    std::printf("screen switches (headless, software renderer, 640x1136, every frame drawn, %d repeats)\n", repeats);
    std::printf("  %-18s %24s   %s\n", "", "switch frame: median / worst", "the second after: median / p95 / worst");
    std::printf("  %-18s %7.2f ms (launch and the logo's first frame, once)\n", "launch -> logo", launch);
    for (const Switch& s : kSwitches) {
        Figures f;
        for (int r = 0; r < repeats; ++r) measure(app, s, f);
        std::printf("  %-18s %7.2f / %7.2f ms            %7.2f / %7.2f / %7.2f ms   (%zu switches; goal <= 16.7 ms)\n",
                    s.name, percentile(f.switchFrames, 0.5), percentile(f.switchFrames, 1.0), percentile(f.after, 0.5),
                    percentile(f.after, 0.95), percentile(f.after, 1.0), f.switchFrames.size());
    }
    return 0;
}
