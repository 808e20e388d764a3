// Rows of the arcade: the chooser, the slot picker's reel, each of the eight games at its
// busiest moment and the game-over panel.

#include <algorithm>

#include "bench/frames/FrameRow.h"
#include "bench/frames/Rig.h"
#include "engine/app/Application.h"
#include "engine/scene/Layer.h"
#include "game/arcade/airjump/miniGameAirJump.h"
#include "game/arcade/dart/miniGameDart.h"
#include "game/arcade/finddiff/miniGameFindDiff.h"
#include "game/arcade/fishing/miniGameFishing.h"
#include "game/arcade/flybird/miniGameFlyBird.h"
#include "game/arcade/hamster/miniGameHamster.h"
#include "game/arcade/jewels/miniGameJewels.h"
#include "game/arcade/krakout/miniGameKrakout.h"
#include "game/arcade/miniGameOverScene.h"
#include "game/arcade/miniGameSelSlot.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniTimerBar.h"
#include "game/frame/GameManager.h"

namespace frames {
namespace {

// Builds the arcade's part of the frame table as Row values, each joining a way into a state with
// an optional step that keeps it busy and a way out. Game rows go through openGame, which opens
// the chooser, starts a game by index and leaves it in g_game. The busy steps read that shared
// pointer, so it counts only from a successful enter until closeArcade. Busy work runs before the
// frame's clock starts: only what the frame makes of it is timed.
miniGameShared* arcade() { return miniGameShared::getInstance(); }

// One step runs between the request and the search, and a chooser that is not found makes the row
// fail instead of timing the title alone.
bool openChooser(eng::Application& app) {
    openScreen(app, EXECUTE_HEAD);
    arcade()->openMiniGameSelector(nullptr, GameManager::getInstance()->getKeyboard());
    app.step(kDt);
    return find<miniGameSelector>() != nullptr;
}

// The step after closing gives the game one update before the next row enters. g_game is not
// cleared here; the next openGame overwrites it.
void closeArcade(eng::Application& app) {
    arcade()->closeMiniGames();
    app.step(kDt);
}

// The game of the last enter, for the busy steps.
miniBaseGame* g_game = nullptr;

// A game opened from the chooser with its start over; the chooser is closed under it.
template <class Game>
bool openGame(eng::Application& app, int index) {
    // The chooser has to be up first, as the game is opened from it and only then is the chooser
    // closed.
    if (!openChooser(app)) return false;
    arcade()->openMiniGame(index);
    if (auto* chooser = find<miniGameSelector>()) chooser->closeSelector();
    step(app, 2.5f);
    g_game = find<Game>();
    return g_game != nullptr;
}

// Game and index must name the same game: otherwise find<Game> returns null and the row is
// reported as not reached. That lookup is also what makes the static_cast from g_game valid.
// Window 0 keeps one showing for the whole row.
template <class Game, class Busy>
Row gameRow(const char* screen, const char* state, int index, Busy busy) {
    return {screen, state, [index](eng::Application& app) { return openGame<Game>(app, index); },
            [busy](int i) {
                auto* game = static_cast<Game*>(g_game);
                // Put back to 60 before every frame, so the time does not run out however many
                // frames a row is given.
                game->getTimerBar()->setCurTime(60);
                busy(game, i);
            },
            0, closeArcade};
}

// The whole board vanishes and refills again and again: explosions, rings, falls, new jewels.
void jewelsCascade(miniGameJewels* g, int) {
    // A new round waits until the last one has settled and refilled; until then the frames show
    // the cascade at work.
    if (g->isBusy() || g->isRefillPending()) return;
    // Cells can be empty, so only those holding a jewel are marked; removeSprite then takes all
    // the marks in one go.
    for (int r = 0; r < miniGameJewels::kRows; ++r)
        for (int c = 0; c < miniGameJewels::kCols; ++c)
            if (miniJewelShape* j = g->jewelAt(r, c)) j->setIsNeedRemove(true);
    g->removeSprite();
}

// Up to seven balls with the paddle under the first; a missile explodes every half second.
void krakoutBalls(miniGameKrakout* g, int i) {
    if (i == 0) tap(eng::Vec2{400, 800});  // the first ball leaves the paddle
    if (g->getBalls().size() < 7) g->addMultiBall(2);
    // Follows the first ball but stays 80 from either side of the 640 wide screen: a ball at x =
    // 600 leaves the paddle at 560. Without a ball, front() must not be called.
    if (!g->getBalls().empty())
        g->getPaddle()->setPositionX(std::clamp(g->getBalls().front()->getPositionX(), 80.0f, 560.0f));
    // True at frames 29, 59, 89 and so on. The rocket's x steps through 100, 210, 320, 430 and
    // 540, then starts over at frame 179.
    if (i % 30 == 29) {
        g->loadMissile();
        eng::Sprite* rocket = g->getMissiles().back().get();
        rocket->setPosition(100.0f + static_cast<float>((i / 30) % 5) * 110, 600);
        g->missileExplode(rocket);
    }
}

}  // namespace

// Passing moments get a window and are entered again when it ends: at 240 frames a row, the
// chooser's 60 make four showings, and a window of 150 makes one full showing and one of 90.
std::vector<Row> arcadeRows() {
    return {
        {"arcade chooser", "fly-in over the title", openChooser, {}, 60, closeArcade},
        {"slot picker", "reel spinning",
         [](eng::Application& app) {
             openScreen(app, EXECUTE_HEAD);
             arcade()->openMiniGameSelSlot(nullptr, GameManager::getInstance()->getKeyboard());
             step(app, 0.5f);
             // The reel starts as the last act of entering, so the first timed frame is the first
             // of the spin.
             auto* slot = find<miniGameSelSlot>();
             if (slot) slot->startSlot();
             return slot != nullptr;
         },
         {}, 150, closeArcade},
        gameRow<miniGameJewels>("Jewels", "board cascading", 0, jewelsCascade),
        gameRow<miniGameHamster>("Hamster", "every hole busy", 1,
                                 [](miniGameHamster* g, int) {
                                     for (int i = 0; i < 4; ++i) g->addHamster();
                                 }),
        gameRow<miniGameFlyBird>("FlyBird", "coins and bombs", 2,
                                 [](miniGameFlyBird* g, int) {
                                     // Pinned before every frame, so the bird can drift by one
                                     // frame's movement at most.
                                     g->getBird()->setPositionY(600);
                                     // Adds at most one object a frame, so the crowd of twelve
                                     // builds up over the first frames.
                                     if (g->getObjects().size() < 12) g->addGameObj();
                                 }),
        gameRow<miniGameAirJump>("AirJump", "rocket climb", 3,
                                 [](miniGameAirJump* g, int) {
                                     if (!g->isStarted()) g->birdJump();
                                     // The next rocket is put where the character already is once
                                     // the last has run out, so the climb goes on.
                                     if (g->getRocketTime() <= 0)
                                         g->addItem(miniAirJumpObj::ROCKET, g->getCharacter()->getPosition());
                                 }),
        gameRow<miniGameFindDiff>("FindDiff", "grids in and out", 4,
                                  [](miniGameFindDiff* g, int) {
                                      if (!g->isLocked() && g->getOddCell()) g->clickTagIcon(g->getOddCell());
                                  }),
        gameRow<miniGameFishing>("Fishing", "every kind out, hook flying", 5,
                                 [](miniGameFishing* g, int) {
                                     // Tops up whichever kinds are off screen; the hook is sent
                                     // out again only from its swing.
                                     for (const auto& kind : g->getKinds())
                                         if (!kind->onScreen) g->addFish(kind.get());
                                     if (g->getHookState() == miniGameFishing::SWINGING) g->hookFlyOut();
                                 }),
        gameRow<miniGameKrakout>("Krakout", "seven balls, explosions", 6, krakoutBalls),
        gameRow<miniGameDart>("Dart", "aiming and throwing", 7,
                              [](miniGameDart* g, int) {
                                  // The else allows one change per call, so at least one frame is
                                  // drawn aiming before the throw. Other states are left to play
                                  // out.
                                  if (g->getDartState() == miniGameDart::LOADED) g->startAimmingTarget();
                                  else if (g->getDartState() == miniGameDart::AIMING) g->shootOutDart();
                              }),
        {"game-over panel", "target reached, prize unlocking",
         [](eng::Application& app) {
             // The panel is shown over a real Jewels game, so its frames include the board
             // beneath.
             if (!openGame<miniGameJewels>(app, 0)) return false;
             auto* panel = miniGameOverScene::create();
             if (!panel) return false;
             arcade()->getGlobalLayer()->addChild(panel);
             panel->showGameOverScene(1, 50, 30);
             return true;
         },
         {}, 150, closeArcade},
    };
}

}  // namespace frames
