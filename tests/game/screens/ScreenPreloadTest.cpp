// Each screen starts decoding the pictures of the screen it leads to, and that screen then
// draws with the very texture decoded ahead instead of loading its own at the switch.

#include <functional>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniGameShared.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/BaseNode.h"
#include "game/screens/UIHead.h"
#include "game/screens/UISelRole.h"
#include "game/services/TRUserData.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"
#include "game/GameFixture.h"

namespace {
class ScreenPreload : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TRUserData::initUserData();
        EyesData::reset();
        eng::Director::getInstance()->runWithScene(GameManager::scene());
    }
    void TearDown() override {
        miniGameShared::destroyInstance();
        EyesData::reset();
        GameFixture::TearDown();
    }
    static eng::Node* find(eng::Node* in, const std::string& name) {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, in, name.c_str());
        return found.empty() ? nullptr : found.front();
    }
    static eng::Node* find(const std::string& name) { return find(eng::Director::getInstance()->getRunningScene(), name); }
    static void tap(const std::string& name) {
        eng::Node* n = find(name);
        ASSERT_NE(n, nullptr) << name;
        eng::Vec2 p = n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, p);
        d->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, p);
    }
    static void openTreatment() {
        EyesData::getInstance()->setRoleResPath(0);
        GameManager::getInstance()->execute(EXECUTE_EYES);
    }
    static eng::TextureCache* textures() { return eng::TextureCache::getInstance(); }
};

struct SwitchCase {
    const char* name;
    std::function<void()> move;    // from a fresh game to just after the player's move
    const char* picture;           // a picture of the next screen
    std::function<void()> arrive;  // lets the switch happen
    const char* drawnBy;           // the sprite of the next screen that shows the picture
};
}  // namespace

TEST_F(ScreenPreload, TheNextScreenDrawsWithThePictureDecodedAhead) {
    auto waitFor = [this](float s) { return [this, s] { wait(s); }; };
    const SwitchCase cases[] = {
        {"title -> selection", [] { GameManager::getInstance()->execute(EXECUTE_HEAD); }, "ImgRes/select/select_bg.png",
         [] { GameManager::getInstance()->execute(EXECUTE_SELROLE); }, "Img_Bg"},
        {"selection -> treatment",
         [this] {
             GameManager::getInstance()->execute(EXECUTE_SELROLE);
             wait(1.0f);
             tap("Img_Head_1");
         },
         "ImgRes/role/Role1Girl.png", waitFor(4.0f), "role_face"},
        {"treatment -> selection", openTreatment, "ImgRes/select/select_bg.png",
         [] { GameManager::getInstance()->getCurrentScreen()->backKeyPressed(); }, "Img_Bg"},
        {"treatment -> title",
         [this] {
             openTreatment();
             wait(1.0f);
             tap("Button_Home");
         },
         "ImgRes/head/title_bg.png", waitFor(1.0f), "Sprite_Bg"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.move();
        textures()->waitForPreloads(ctx().device());
        eng::RefPtr<eng::Texture2D> decoded(textures()->getTextureForKey(c.picture));
        ASSERT_NE(decoded.get(), nullptr);
        c.arrive();
        auto* sprite = dynamic_cast<eng::Sprite*>(find(c.drawnBy));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture(), decoded.get());
    }
}

// The arcade opens over the screen without a switch: its pictures must be decoded before the
// chooser or the game is built, and nothing asks for a game's pictures before its button.
TEST_F(ScreenPreload, ArcadePicturesAreDecodedBeforeTheChooserAndTheChosenGameOpen) {
    GameManager::getInstance()->execute(EXECUTE_HEAD);
    textures()->waitForPreloads(ctx().device());
    EXPECT_NE(textures()->getTextureForKey(miniGameSelector::kPanel), nullptr);
    EXPECT_EQ(textures()->getTextureForKey("MiniGames/mini_bggrd_01.png"), nullptr);

    wait(6.0f);
    tap("Button_Mini");
    wait(1.0f);
    ASSERT_NE(find("mini_game_btn_0"), nullptr);
    tap("mini_game_btn_0");
    textures()->waitForPreloads(ctx().device());
    EXPECT_NE(find("mini_game_btn_0"), nullptr) << "the chooser is still squashing the button";
    EXPECT_NE(textures()->getTextureForKey("MiniGames/mini_bggrd_01.png"), nullptr);
    EXPECT_EQ(textures()->getTextureForKey("MiniGames/mini_bggrd_02.png"), nullptr);
}
