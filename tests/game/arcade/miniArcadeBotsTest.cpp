/*
 * Lets bots play two arcade games to the end at 60 steps a second and checks that the target score
 * can be reached. Each test seeds the random numbers, opens a game, waits out the count-down, then
 * alternates one bot action with one step until play stops. The win must then reach the results
 * list as a single 1.
 */
#include <cstdlib>

#include "ArcadeFixture.h"
#include "game/arcade/jewels/JewelsBot.h"
#include "game/arcade/krakout/KrakoutBot.h"
#include "engine/platform/UserDefault.h"
#include "game/arcade/miniGameOverScene.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniTimerBar.h"

namespace {
class ArcadeBots : public ArcadeFixture {
protected:
    template <class Game>
    Game* open(int index) {
        openChooser();
        arcade()->openMiniGame(index);
        findInArcade<miniGameSelector>()->closeSelector();
        return findInArcade<Game>();
    }
};
}  // namespace

TEST_F(ArcadeBots, JewelsIsWinnableWithinItsMinute) {
    srand48(2024);
    auto* game = open<miniGameJewels>(0);
    JewelsBot bot(game);
    wait(2.3f);
    int moves = 0, frame = 0;
    // The cap of 36000 frames is ten minutes of game time, so a game that never ends fails the
    // state check instead of hanging.
    for (; frame < 60 * 600 && game->getGameState() == MINI_GAME_PLAYING; ++frame) {
        moves += bot.act() ? 1 : 0;
        ctx().step(1.0f / 60.0f);
    }
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
    EXPECT_GE(game->getScore(), 3900) << moves << " moves";
    RecordProperty("jewels_score", game->getScore());
    RecordProperty("jewels_seconds", frame / 60);
    EXPECT_EQ(arcade()->getResult(), 1);
    wait(4.5f);
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(ArcadeBots, KrakoutIsWinnableWithinItsMinute) {
    for (long seed : {2L, 3L, 6L}) {
        srand48(seed);
        // Results are emptied for each seed, because each run must report exactly one win.
        results.clear();
        auto* game = open<miniGameKrakout>(6);
        KrakoutBot bot(game);
        wait(2.3f);
        int frame = 0;
        for (; frame < 60 * 70 && game->getGameState() == MINI_GAME_PLAYING; ++frame) {
            bot.act();
            ctx().step(1.0f / 60.0f);
        }
        bot.release();
        EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
        EXPECT_GE(game->getScore(), 900) << "seed " << seed << " after " << frame / 60.0f << " s";
        RecordProperty("krakout_score", game->getScore());
        wait(4.5f);
        EXPECT_EQ(results, std::vector<int>{1});
        arcade()->closeMiniGames();
    }
}
