// Prints, for each arcade row: the median, p95 and worst frame (update + draw) and the
// engine's own CPU in that frame (a device that draws nothing), plus opening the arcade.
//
//   mirabel_bench_arcade [frames]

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
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/arcade/airjump/miniGameAirJump.h"
#include "game/arcade/dart/miniGameDart.h"
#include "game/arcade/finddiff/miniGameFindDiff.h"
#include "game/arcade/fishing/miniGameFishing.h"
#include "game/arcade/flybird/miniGameFlyBird.h"
#include "game/arcade/hamster/miniGameHamster.h"
#include "game/arcade/jewels/miniGameJewels.h"
#include "game/arcade/krakout/miniGameKrakout.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniTimerBar.h"
#include "game/frame/GameManager.h"

namespace {
using Clock = std::chrono::steady_clock;
// Game time per frame, independent of real time: a slow frame does not make the next one move
// further, so runs go through the same number of steps.
constexpr float kDt = 1.0f / 60.0f;

// All three are milliseconds.
struct Figures {
    double median, p95, worst;
};

// Takes a copy, as it has to sort. With 300 samples the median is v[150] and p95 is v[285]. Short
// runs are coarser: 10 samples give index 9 and 15 give index 14 for p95, so there it equals the
// worst. No samples give zeros.
Figures figures(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return {0, 0, 0};
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)], v.back()};
}

// Stands in for the real device so that what remains of a frame is the engine's own work. The call
// count runs on over the object's whole life; beginFrame does not reset it.
class NullDevice : public eng::RenderDevice {
public:
    void beginFrame(const eng::Color4B&) override {}
    void drawTriangles(eng::Texture2D*, const eng::Vertex*, int, const int*, int, eng::BlendMode) override { ++calls_; }
    void setClipRect(const eng::Rect*) override {}
    void endFrame() override {}
    // The same 640 x 1136 that the benchmark's banner names, so code that asks for the size still
    // gets a real one.
    eng::Size getPixelSize() const override { return {640, 1136}; }
    bool readPixels(eng::Image&) override { return false; }
    unsigned getDrawCalls() const override { return calls_; }

private:
    unsigned calls_ = 0;
};

// Frames of update + draw, with `busy` run before each to keep the moment going.
std::vector<double> measure(int frames, const std::function<void()>& busy) {
    auto* director = eng::Director::getInstance();
    std::vector<double> out;
    for (int i = 0; i < frames; ++i) {
        // Runs before the clock starts, so the cost of keeping the game busy stays out of the
        // figures.
        busy();
        auto t0 = Clock::now();
        // Update and draw are called directly, without app.step, so that the timed part holds
        // these two and nothing else.
        director->getScheduler()->update(kDt);
        director->drawScene();
        out.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return out;
}

// Measures twice, first with the real device and then with one that draws nothing. The game plays
// on between the passes, so the second sees later frames of the same kind, not the same frames
// again; busy has to keep the load even across both.
void row(const char* name, int frames, const std::function<void()>& busy) {
    auto* director = eng::Director::getInstance();
    Figures drawn = figures(measure(frames, busy));
    eng::RenderDevice* real = director->getRenderDevice();
    NullDevice null;
    director->setRenderDevice(&null);
    Figures cpu = figures(measure(frames, busy));
    // null is a local, so the real device must be back before this function returns. The draw
    // calls printed below are a whole-number average: 950 calls in 300 frames show as 3.
    director->setRenderDevice(real);
    std::printf("  %-26s median %6.2f  p95 %6.2f  worst %6.2f ms   engine CPU median %6.3f ms   %u draw calls\n", name,
                drawn.median, drawn.p95, drawn.worst, cpu.median, null.getDrawCalls() / static_cast<unsigned>(frames));
}

// A part of a frame is dropped: 0.5 s is 30 steps and 2.5 s is 150.
void stepFor(eng::Application& app, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) app.step(kDt);
}

// Drops a game's pictures from the texture cache, as if nothing had decoded them ahead.
void forgetPictures(const miniGameEntry& row) {
    auto* textures = eng::TextureCache::getInstance();
    std::string sheetPicture = row.sheet;
    // Cuts the five letters of an ending such as plist and puts png there, so a.plist becomes
    // a.png, the key of the sheet's texture. A name shorter than five characters would make the
    // subtraction wrap and replace throw.
    sheetPicture.replace(sheetPicture.size() - 5, 5, "png");
    textures->removeTextureForKey(sheetPicture);
    textures->removeTextureForKey(row.sky);
    // A piece without a file, like a row without a picture, has nothing in the cache and is passed
    // over.
    for (const miniSceneryPiece& piece : row.pieces)
        if (piece.file) textures->removeTextureForKey(piece.file);
    if (row.picture) textures->removeTextureForKey(row.picture);
}

// Milliseconds of the frame a game starts in (built from the chooser's choice, then drawn).
// The chooser is shown for as long as a player's tap takes at least (it pops in, the button
// squashes for 0.3 s); `cold` then drops the game's pictures, so they are decoded in that
// frame, as the six games without a preload row did.
double switchInto(eng::Application& app, int index, bool cold) {
    auto* arcade = miniGameShared::getInstance();
    arcade->openMiniGameSelector(nullptr, GameManager::getInstance()->getKeyboard());
    stepFor(app, 0.5f);
    auto* director = eng::Director::getInstance();
    // Waiting comes before dropping. A preload still under way could otherwise put a picture back
    // after forgetPictures, and a ready run could start with pictures not yet decoded.
    eng::TextureCache::getInstance()->waitForPreloads(director->getRenderDevice());
    if (cold) forgetPictures(miniGameRegistry::entry(index));
    // The chooser's half second, the wait and the drop are all outside the clock; building the
    // game, one update and one draw are inside.
    auto t0 = Clock::now();
    arcade->openMiniGame(index);
    director->getScheduler()->update(kDt);
    director->drawScene();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // The time is already taken, so closing the game and the six steps after it just clear the way
    // for the next sample.
    arcade->closeMiniGames();
    stepFor(app, 0.1f);
    return ms;
}

// Opens a game for the rows below and returns it, owned by the arcade's layer. Game and index are
// given separately and have to name the same game: if no child has the type Game, the result is
// null.
template <class Game>
Game* openGame(int index) {
    auto* arcade = miniGameShared::getInstance();
    arcade->openMiniGameSelector(nullptr, GameManager::getInstance()->getKeyboard());
    arcade->openMiniGame(index);
    Game* game = nullptr;
    for (eng::Node* child : arcade->getGlobalLayer()->getChildren()) {
        if (auto* chooser = dynamic_cast<miniGameSelector*>(child)) chooser->closeSelector();
    }
    // A second pass, after the choosers have been told to close. If several children match, the
    // last one wins.
    for (eng::Node* child : arcade->getGlobalLayer()->getChildren())
        if (auto* g = dynamic_cast<Game*>(child)) game = g;
    return game;
}
}  // namespace

// Brings the game up, then times opening the arcade, the start frame of each game, and each game
// at play. One game is open at a time: each is closed and given a moment before the next. The
// frames argument sets the length of the play rows; the openings stay at 15 and the starts at 10
// samples.
int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    const std::string dataDir = bench::useFreshDataFolder();
    eng::Application app(bench::headlessConfig(false));
    AppDelegate delegate;
    if (!bench::launch(app, delegate)) return 1;
    // Seeds the drand48 family after launch, so numbers drawn during launch do not shift the
    // sequence that the measured games see.
    srand48(42);
    // 480 steps for the game to get through its start before anything is timed.
    stepFor(app, 8);
    auto* director = eng::Director::getInstance();
    auto* arcade = miniGameShared::getInstance();

    std::vector<double> opens;
    for (int i = 0; i < 15; ++i) {
        // Timed up to the end of the first drawn frame with the chooser in it. The half second
        // that it stays open afterwards is not counted.
        auto t0 = Clock::now();
        arcade->openMiniGameSelector(nullptr, GameManager::getInstance()->getKeyboard());
        director->getScheduler()->update(kDt);
        director->drawScene();
        opens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        stepFor(app, 0.5f);
        arcade->closeMiniGames();
        stepFor(app, 0.1f);
    }
    std::printf("arcade benchmark (headless, software renderer, 640x1136, %d frames a row)\n", frames);
    Figures open = figures(opens);
    std::printf("  %-26s median %6.2f  p95 %6.2f  worst %6.2f ms   (goal <= 100 ms)\n", "opening the arcade", open.median,
                open.p95, open.worst);

    std::printf("  start frame of each game: pictures decoded in it (cold) / decoded while the chooser showed\n");
    for (int index = 0; index < miniGameRegistry::kGameCount; ++index) {
        // Both kinds take the same path through switchInto and differ just in the dropped
        // pictures, so the gap between the two lines is the cost of decoding them.
        for (bool cold : {true, false}) {
            std::vector<double> switches;
            for (int i = 0; i < 10; ++i) switches.push_back(switchInto(app, index, cold));
            Figures f = figures(switches);
            std::string name = std::string("start ") + miniGameRegistry::entry(index).caption + (cold ? ", cold" : ", ready");
            std::printf("  %-26s median %6.2f  p95 %6.2f  worst %6.2f ms\n", name.c_str(), f.median, f.p95, f.worst);
        }
    }

    auto* jewels = openGame<miniGameJewels>(0);
    stepFor(app, 2.5f);
    // The whole board vanishes and refills again and again: explosions, rings, falls and new jewels.
    row("Jewels cascading", frames, [jewels] {
        // Set again before every frame, so the round's time does not run out during a long row.
        jewels->getTimerBar()->setCurTime(60);
        // A new clearing waits until the last one and its refill are over. Then all jewels on the
        // board are marked first and removeSprite is called once for the lot; empty cells give
        // null and are skipped.
        if (!jewels->isBusy() && !jewels->isRefillPending()) {
            for (int r = 0; r < miniGameJewels::kRows; ++r)
                for (int c = 0; c < miniGameJewels::kCols; ++c)
                    if (miniJewelShape* j = jewels->jewelAt(r, c)) j->setIsNeedRemove(true);
            jewels->removeSprite();
        }
    });
    arcade->closeMiniGames();
    stepFor(app, 0.2f);

    auto* krakout = openGame<miniGameKrakout>(6);
    stepFor(app, 2.5f);
    auto* touches = director->getEventDispatcher();
    // A tap: the touch begins and ends with the same id at the same spot, and goes through the
    // dispatcher like a player's.
    touches->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, {400, 800});
    touches->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, {400, 800});
    // Captured by reference, so it counts on through both passes of row: 300 frames a pass make
    // 600 ticks and 20 explosions.
    int tick = 0;
    row("Krakout balls + explosions", frames, [krakout, &tick] {
        krakout->getTimerBar()->setCurTime(60);
        if (krakout->getBalls().size() < 7) krakout->addMultiBall(2);
        // The paddle stays under the first ball, held between 80 and 560, so that the balls remain
        // in play.
        if (!krakout->getBalls().empty())
            krakout->getPaddle()->setPositionX(std::clamp(krakout->getBalls().front()->getPositionX(), 80.0f, 560.0f));
        // A missile explodes in the wall every half second.
        if (++tick % 30 == 0) {
            krakout->loadMissile();
            // loadMissile has to come first, as the rocket is taken from the back of the list. The
            // pointer is borrowed from that list and is not used after the explosion.
            eng::Sprite* rocket = krakout->getMissiles().back().get();
            // Goes round five columns 110 apart: tick 30 gives x 210, tick 120 gives 540 and tick
            // 150 is back at 100.
            rocket->setPosition(100.0f + static_cast<float>((tick / 30) % 5) * 110, 600);
            krakout->missileExplode(rocket);
        }
    });

    arcade->closeMiniGames();
    stepFor(app, 0.2f);

    // The other six games, each at its busiest moment.
    auto next = [&](auto* game, const char* name, auto busy) {
        // openGame has already run as the argument of next, so these 150 steps belong to the new
        // game and are not measured.
        stepFor(app, 2.5f);
        row(name, frames, [game, busy] {
            game->getTimerBar()->setCurTime(60);
            busy(game);
        });
        arcade->closeMiniGames();
        stepFor(app, 0.2f);
    };
    next(openGame<miniGameHamster>(1), "Hamster every hole busy", [](miniGameHamster* g) {
        for (int i = 0; i < 4; ++i) g->addHamster();
    });
    next(openGame<miniGameFlyBird>(2), "FlyBird coins and bombs", [](miniGameFlyBird* g) {
        // Putting the bird back at 600 before each frame keeps it from falling while the row runs.
        g->getBird()->setPositionY(600);
        // One object a frame at most, so the field fills up to twelve over several frames and is
        // then topped up.
        if (g->getObjects().size() < 12) g->addGameObj();
    });
    next(openGame<miniGameAirJump>(3), "AirJump rocket climb", [](miniGameAirJump* g) {
        // The first jump starts the game. After that a rocket is placed right on the character
        // whenever the last one's time is up, so the climb goes on.
        if (!g->isStarted()) g->birdJump();
        if (g->getRocketTime() <= 0) g->addItem(miniAirJumpObj::ROCKET, g->getCharacter()->getPosition());
    });
    next(openGame<miniGameFindDiff>(4), "FindDiff grids in and out", [](miniGameFindDiff* g) {
        // Picks the odd cell as soon as the grid is unlocked and has one, so grids change as fast
        // as the game allows.
        if (!g->isLocked() && g->getOddCell()) g->clickTagIcon(g->getOddCell());
    });
    next(openGame<miniGameFishing>(5), "Fishing every kind out", [](miniGameFishing* g) {
        for (const auto& kind : g->getKinds())
            if (!kind->onScreen) g->addFish(kind.get());
        // The hook goes out again as soon as it is back to swinging; in its other states it is
        // left to finish.
        if (g->getHookState() == miniGameFishing::SWINGING) g->hookFlyOut();
    });
    next(openGame<miniGameDart>(7), "Dart throwing", [](miniGameDart* g) {
        // One change of state a frame: a loaded dart starts aiming, and the next frame that finds
        // it aiming throws it. In other states the game runs on by itself until a dart is loaded
        // again.
        if (g->getDartState() == miniGameDart::LOADED) g->startAimmingTarget();
        else if (g->getDartState() == miniGameDart::AIMING) g->shootOutDart();
    });
    return 0;
}
