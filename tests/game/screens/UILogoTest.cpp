#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/GameFixture.h"
#include "game/screens/UIHead.h"
#include "game/screens/UILogo.h"
#include "game/services/TRUserData.h"

// While the logo shows, the title's pictures are decoded in the background; the title then
// takes them from the cache instead of decoding in its first frame.
TEST_F(GameFixture, LogoPreloadsTheTitlesPicturesAndTheTitleUsesThem) {
    TRUserData::initUserData();
    eng::Director::getInstance()->runWithScene(GameManager::scene());
    GameManager::getInstance()->execute(EXECUTE_LOGO);
    eng::TextureCache* textures = eng::TextureCache::getInstance();
    EXPECT_GT(textures->getPendingPreloadCount(), 0u);
    textures->waitForPreloads(ctx().device());
    const std::string sheet = "ImgRes/" + LocaLanguage::getInstance()->getLanguageType() + "_Head.png";
    eng::Texture2D* preloaded = textures->getTextureForKey(sheet);
    ASSERT_NE(preloaded, nullptr);
    ASSERT_NE(textures->getTextureForKey("ImgRes/head/title_bg.png"), nullptr);

    wait(UILogo::kShowSeconds + 0.1f);
    ASSERT_NE(dynamic_cast<UIHead*>(GameManager::getInstance()->getCurrentScreen()), nullptr);
    eng::SpriteFrame* title = eng::SpriteFrameCache::getInstance()->findSpriteFrame("pt_title.png");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTexture(), preloaded);
}
