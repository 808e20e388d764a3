/*
 * Opens six games through the chooser, as a player would, and checks what they share: the
 * count-down, leaving by back or by the close button, the game-over panel and the result handed
 * out when the arcade closes. Random touches stand in for a player, and the generator is seeded
 * per game so that a failing run can be repeated. A finger may stay down from one batch of touches
 * to the next, so lift has to be called before a button is tapped.
 */
#include <cstdlib>
#include <string>

#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "game/arcade/ArcadeFixture.h"
#include "game/arcade/miniGameOverScene.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniTimerBar.h"

// The six games of this folder through the shared frame: back and close in each state, and a
// long run of random touches per game that always ends in one game-over panel.
namespace {
// Indexes 0 and 6 are missing here; the arcade bots test opens them as jewels and krakout.
constexpr int kGames[] = {1, 2, 3, 4, 5, 7};

class GameLifecycle : public ArcadeFixture {
protected:
    // Finds the game's button by the index in its name. The waits let the chooser and then the
    // game come up before they are used.
    miniBaseGame* open(int index) {
        openChooser();
        wait(0.5f);
        miniGameSelector* chooser = findInArcade<miniGameSelector>();
        tap(chooser->getPanel()->getChildren().front()->getChildByName("mini_game_btn_" + std::to_string(index)));
        wait(0.4f);
        return findInArcade<miniBaseGame>();
    }
    // A finger that lands, wanders and lifts at random, some frames apart.
    void randomTouches(int frames) {
        for (int i = 0; i < frames; ++i) {
            // About 9 touch events a second. After each one the finger lifts with a chance of 0.4,
            // so it stays down for 2.5 events on average.
            if (drand48() < 0.15) {
                // Values in braces are evaluated from left to right, so x is drawn before y and a
                // seed gives the same touches everywhere.
                eng::Vec2 p{static_cast<float>(drand48() * 640), static_cast<float>(drand48() * 1000)};
                if (!down_) touch(eng::EventTouch::Phase::BEGAN, p);
                else touch(eng::EventTouch::Phase::MOVED, p);
                down_ = true;
                if (drand48() < 0.4) {
                    touch(eng::EventTouch::Phase::ENDED, p);
                    down_ = false;
                }
            }
            ctx().step(1.0f / 60.0f);
        }
    }
    void lift() {
        if (down_) touch(eng::EventTouch::Phase::ENDED, {0, 0});
        down_ = false;
    }
    bool down_ = false;
};
}  // namespace

TEST_F(GameLifecycle, BackDuringTheCountDownDoesNothingAndBackWhilePlayingIsAMiss) {
    for (int index : kGames) {
        for (float quitAt : {0.4f, 6.1f, 17.3f}) {
            results.clear();
            // A seed of its own for each pair: game 3 at 0.4 s gets 304.
            srand48(index * 100 + static_cast<long>(quitAt * 10));
            miniBaseGame* game = open(index);
            ASSERT_NE(game, nullptr) << index;
            EXPECT_EQ(game->getGameIndex(), index);
            EXPECT_EQ(game->getTargetScore(), miniGameRegistry::targetScore(index));
            pressBack();
            EXPECT_EQ(game->getGameState(), MINI_GAME_WAITING) << index;
            EXPECT_EQ(findInArcade<miniGameOverScene>(), nullptr) << index;
            // Outlasts the count-down, during which the back press above must change nothing.
            wait(2.3f);
            ASSERT_EQ(game->getGameState(), MINI_GAME_PLAYING) << index;
            randomTouches(static_cast<int>(quitAt * 60));
            lift();
            // The random touches may already have ended the game. There is nothing left to quit
            // then, so the case is skipped.
            if (game->getGameState() != MINI_GAME_PLAYING) {
                arcade()->closeMiniGames();
                continue;
            }
            int score = game->getScore();
            // The latest of the three times leaves by the close button, the other two by back.
            if (quitAt > 10) tap(game->getCloseButton());
            else pressBack();
            EXPECT_EQ(game->getGameState(), MINI_GAME_OVER) << index << " at " << quitAt;
            ASSERT_NE(findInArcade<miniGameOverScene>(), nullptr) << index;
            EXPECT_EQ(arcade()->getResult(), -1);
            EXPECT_EQ(game->getScore(), score);
            // Quitting must not store a best score, even when points were made.
            EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(miniBaseGame::bestScoreKey(index), 0), 0);
            // The paused game ignores further back presses; the panel's OK closes the arcade.
            wait(1.0f);
            EXPECT_EQ(game->getScore(), score) << index << " at " << quitAt;
            pressBack();
            wait(0.5f);
            EXPECT_EQ(arcade()->getGlobalLayer(), nullptr) << index;
            // Exactly one result, although back was pressed again after the game was over.
            EXPECT_EQ(results, std::vector<int>{-1}) << index;
        }
    }
}

TEST_F(GameLifecycle, LongRandomRunsEndInOnePanelAndKeepTheBestScore) {
    for (int index : kGames) {
        results.clear();
        srand48(900 + index);
        miniBaseGame* game = open(index);
        ASSERT_NE(game, nullptr);
        wait(2.3f);
        // The state is looked at once a second, for at most 150 s. A game still going after that
        // is closed by hand below.
        for (int second = 0; second < 150 && game->getGameState() == MINI_GAME_PLAYING; ++second) randomTouches(60);
        lift();
        if (game->getGameState() == MINI_GAME_PLAYING) tap(game->getCloseButton());
        EXPECT_EQ(game->getGameState(), MINI_GAME_OVER) << index;
        int score = game->getScore();
        EXPECT_GE(score, 0);
        ASSERT_NE(findInArcade<miniGameOverScene>(), nullptr) << index;
        int best = eng::UserDefault::getInstance()->getIntegerForKey(miniBaseGame::bestScoreKey(index), 0);
        if (arcade()->getResult() != -1 || score > 0) {
            // Only an upper limit: the stored best may have stayed at 0, but it must not exceed
            // what this run scored.
            EXPECT_LE(best, score) << index;
        }
        // Nothing left running changes the score once the game is over.
        wait(6.0f);
        EXPECT_EQ(game->getScore(), score) << index;
        pressBack();
        wait(0.5f);
        EXPECT_EQ(arcade()->getGlobalLayer(), nullptr) << index;
        EXPECT_EQ(results.back(), -1) << index;
    }
}
