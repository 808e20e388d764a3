// A game opened again before the previous one is released (closing and reopening within one
// frame) keeps its sheet: the old game leaving must not take the new one's pictures.
#include "ArcadeFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/arcade/miniGameRegistry.h"

TEST_F(ArcadeFixture, ReopeningAGameInOneFrameKeepsItsSheet) {
    // One frame of each game's sheet, by game index.
    const char* const kFrames[miniGameRegistry::kGameCount] = {
        "mini_jw_box.png",         "mini_hm_front_0.png", "mini_fb_fg_0.png",   "mini_aj_ground_0.png",
        "mini_fd_mark_right.png",  "mini_fs_boat_0.png",  "mini_kk_ball_0.png", "mini_dt_target_plant.png",
    };
    for (int index = 0; index < miniGameRegistry::kGameCount; ++index) {
        const char* frame = kFrames[index];
        SCOPED_TRACE(miniGameRegistry::entry(index).caption);
        openChooser();
        arcade()->openMiniGame(index);
        arcade()->closeMiniGames();
        openChooser();
        arcade()->openMiniGame(index);
        eng::AutoreleasePool::getInstance().clear();  // the first game is released here
        wait(0.1f);
        EXPECT_NE(eng::SpriteFrameCache::getInstance()->findSpriteFrame(frame), nullptr);
        arcade()->closeMiniGames();
        eng::AutoreleasePool::getInstance().clear();
        wait(0.1f);
        EXPECT_EQ(eng::SpriteFrameCache::getInstance()->findSpriteFrame(frame), nullptr) << "the last game out drops it";
    }
}
