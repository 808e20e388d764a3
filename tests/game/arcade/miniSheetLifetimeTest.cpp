// A game opened again before the previous one is released (closing and reopening within one
// frame) keeps its sheet: the old game leaving must not take the new one's pictures.
#include "ArcadeFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SpriteFrameCache.h"

TEST_F(ArcadeFixture, ReopeningAGameInOneFrameKeepsItsSheet) {
    struct Case {
        int index;
        const char* frame;
    };
    for (const Case& c : {Case{0, "mini_jw_box.png"}, Case{6, "mini_kk_ball_0.png"}}) {
        SCOPED_TRACE(c.frame);
        openChooser();
        arcade()->openMiniGame(c.index);
        arcade()->closeMiniGames();
        openChooser();
        arcade()->openMiniGame(c.index);
        eng::AutoreleasePool::getInstance().clear();  // the first game is released here
        wait(0.1f);
        EXPECT_NE(eng::SpriteFrameCache::getInstance()->findSpriteFrame(c.frame), nullptr);
        arcade()->closeMiniGames();
        eng::AutoreleasePool::getInstance().clear();
        wait(0.1f);
        EXPECT_EQ(eng::SpriteFrameCache::getInstance()->findSpriteFrame(c.frame), nullptr) << "the last game out drops it";
    }
}
