/*
 * Drives the title screen as a player would: it taps the arcade button, checks what the chooser
 * has taken over, then closes it with the back key and checks what the title gets back. User data
 * is loaded before the title is opened, and the test works on the screen caught in head.
 */
#include "ArcadeFixture.h"
#include "engine/platform/AudioEngine.h"
#include "game/app/AppDelegate.h"
#include "game/arcade/miniGameSelector.h"
#include "game/frame/BaseNode.h"
#include "game/screens/UIHead.h"
#include "game/services/TRUserData.h"

namespace {
class TitleOpensArcade : public ArcadeFixture {
protected:
    void SetUp() override {
        ArcadeFixture::SetUp();
        TRUserData::initUserData();
        GameManager::getInstance()->execute(EXECUTE_HEAD);
        head = dynamic_cast<UIHead*>(GameManager::getInstance()->getCurrentScreen());
    }
    eng::Node* find(const char* name) {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, head, name);
        return found.empty() ? nullptr : found.front();
    }
    AppDelegate app;
    UIHead* head = nullptr;
};
}  // namespace

TEST_F(TitleOpensArcade, ArcadeButtonOpensTheChooserAndClosingRestartsTheTitleMusic) {
    ASSERT_NE(head, nullptr);
    // Switched off beforehand, so a stored music setting of true can only match below if opening
    // the arcade copies it in.
    arcade()->setIsSound(false);
    wait(1.5f);
    tap(find("Button_Mini"));
    wait(0.7f);
    ASSERT_NE(findInArcade<miniGameSelector>(), nullptr);
    EXPECT_EQ(arcade()->getCurLanguage(), 0);
    EXPECT_EQ(arcade()->getIsSound(), TRUserData::getMusicLockStutas(TRUserData::kMusic, false));
    EXPECT_NE(arcade()->getUnlockIcon(), nullptr);
    EXPECT_FALSE(GameManager::getInstance()->getKeyboard()->isEnabled());

    head->backKeyPressed();  // arms the title's back key; the arcade's close must clear it
    // Emptied right before the close, so a PlayMusic entry found below comes from the closing and
    // not from the title's first start.
    eng::AudioEngine::getInstance()->clearRequestLog();
    pressBack();
    wait(0.1f);
    EXPECT_EQ(arcade()->getGlobalLayer(), nullptr);
    EXPECT_TRUE(GameManager::getInstance()->getKeyboard()->isEnabled());
    EXPECT_FALSE(head->isBackKeyArmed());
    bool musicRestarted = false;
    for (const auto& r : eng::AudioEngine::getInstance()->getRequestLog())
        musicRestarted = musicRestarted || r.op == eng::AudioOp::PlayMusic;
    EXPECT_TRUE(musicRestarted);
}
