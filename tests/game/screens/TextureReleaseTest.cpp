// What a screen loaded is let go when the player leaves it: the title's pictures once the
// selection shows, a game's once the arcade closes over the title. What outlives the screen
// (pictures still on show elsewhere, preloads for what comes next, the title's own pictures
// under the arcade) stays.

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniGameShared.h"
#include "game/frame/BaseNode.h"
#include "game/services/TRUserData.h"
#include "game/treatment/EyesData.h"
#include "game/GameSceneFixture.h"
#include "support/SceneTouches.h"

namespace {
// The title alone shows it (the selection shares the title's sheet).
constexpr const char* kTitleSheet = "ImgRes/head/title_wizard.png";
constexpr const char* kJewelsSheet = "MiniGames/miniJewels.png";
constexpr const char* kJewelsBackdrop = "MiniGames/mini_bggrd_01.png";

using testsupport::tap;

class TextureRelease : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        GameManager::getInstance()->execute(EXECUTE_HEAD);
        // The title decodes the arcade chooser's pictures ahead, on a worker.
        textures()->waitForPreloads(ctx().device());
        wait(6.0f);
    }
    static eng::TextureCache* textures() { return eng::TextureCache::getInstance(); }
};
}  // namespace

TEST_F(TextureRelease, LeavingTheTitleDropsItsPicturesButNotWhatIsStillOnShow) {
    eng::Texture2D* title = textures()->getTextureForKey(kTitleSheet);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(textures()->getTextureForKey(miniGameSelector::kPanel), nullptr);
    // A picture of the title that something outside the screen still shows (as the kit's views do).
    eng::Sprite* outside = eng::Sprite::createWithTexture(title);
    eng::Director::getInstance()->getRunningScene()->addChild(outside);

    tap("Button_Play");
    wait(1.5f);
    EXPECT_EQ(textures()->getTextureForKey(kTitleSheet), nullptr);
    EXPECT_NE(textures()->getTextureForKey(miniGameSelector::kPanel), nullptr) << "a preload for the arcade";
    EXPECT_EQ(textures()->addImage(kTitleSheet), title) << "on show: taken back, not decoded again";
}

TEST_F(TextureRelease, ClosingTheArcadeDropsWhatItsGameLoadedAndKeepsTheTitles) {
    eng::Texture2D* title = textures()->getTextureForKey(kTitleSheet);
    ASSERT_NE(title, nullptr);
    tap("Button_Mini");
    wait(1.0f);
    tap("mini_game_btn_0");
    wait(5.0f);
    ASSERT_NE(textures()->getTextureForKey(kJewelsSheet), nullptr) << "Jewels is in play";
    ASSERT_NE(textures()->getTextureForKey(kJewelsBackdrop), nullptr);
    testsupport::pressBack();
    wait(4.0f);
    tap("mini_btn_ok");
    wait(0.5f);
    ASSERT_EQ(miniGameShared::getInstance()->getGlobalLayer(), nullptr) << "the arcade closed";
    EXPECT_EQ(textures()->getTextureForKey(kJewelsSheet), nullptr);
    EXPECT_EQ(textures()->getTextureForKey(kJewelsBackdrop), nullptr);
    EXPECT_EQ(textures()->getTextureForKey(kTitleSheet), title);
    EXPECT_NE(textures()->getTextureForKey(miniGameSelector::kPanel), nullptr) << "the title decoded it ahead";
}
