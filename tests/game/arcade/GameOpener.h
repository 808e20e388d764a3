#pragma once

#include "ArcadeFixture.h"
#include "engine/event/Touch.h"
#include "game/arcade/miniGameOverScene.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniTimerBar.h"

// The arcade opened from the chooser with one game running, for the tests of a single game.
template <class Game, int Index>
class GameOpener : public ArcadeFixture {
protected:
    Game* open() {
        openChooser();
        arcade()->openMiniGame(Index);
        findInArcade<miniGameSelector>()->closeSelector();
        game = findInArcade<Game>();
        return game;
    }
    // Opens the game and runs the count-down to its end.
    Game* start() {
        open();
        wait(2.3f);
        return game;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) ctx().step(1.0f / 60.0f);
    }
    void touchAt(eng::EventTouch::Phase phase, eng::Node* node, eng::Vec2 local) {
        touch(phase, node->convertToWorldSpace(local));
    }
    void tapAt(eng::Node* node, eng::Vec2 local) {
        touchAt(eng::EventTouch::Phase::BEGAN, node, local);
        touchAt(eng::EventTouch::Phase::ENDED, node, local);
    }
    float timeLeft() const { return game->getTimerBar()->getCurTime(); }
    miniGameOverScene* panel() { return findInArcade<miniGameOverScene>(); }

    Game* game = nullptr;
};
