// Presses that race on the title: a button's squash still running when back opens the quit
// dialog. The arcade button used to act under the dialog, so the arcade opened over it; now
// a press whose screen has a layer over it when the squash ends is dropped.
#include <algorithm>

#include "MonkeyFixture.h"
#include "engine/app/MonkeyInput.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/arcade/miniGameShared.h"

namespace {
class TitleRaces : public MonkeyFixture {};
}  // namespace

TEST_F(TitleRaces, TheArcadeButtonDoesNotActUnderTheQuitDialog) {
    eng::EventListenerKeyboard* keys = GameManager::getInstance()->getKeyboard();
    tapNode("Button_Mini");
    play("back");  // arms
    play("back");  // the quit dialog, before the arcade button's squash ends
    settle(1.0f);
    ASSERT_NE(find("ZenoQuitRecommend"), nullptr) << describe();
    EXPECT_EQ(miniGameShared::getInstance()->getGlobalLayer(), nullptr) << describe();
    EXPECT_FALSE(keys->isEnabled()) << "the quit dialog holds the back key";
    play("back");
    settle(1.0f);
    EXPECT_EQ(find("ZenoQuitRecommend"), nullptr) << describe();
    EXPECT_TRUE(keys->isEnabled());
    // The dropped press left the button usable.
    ASSERT_TRUE(tapNode("Button_Mini"));
    settle(1.0f);
    ASSERT_NE(miniGameShared::getInstance()->getGlobalLayer(), nullptr) << describe();
    EXPECT_FALSE(keys->isEnabled()) << "the arcade holds the back key";
    miniGameShared::getInstance()->closeMiniGames();
    EXPECT_TRUE(keys->isEnabled());
    EXPECT_EQ(backToTitle(0), 0) << describe();
}

// The quit dialog's buttons are menu items: the monkey aims at them, and in a script the
// dialog's Exit ends the run there, as it ends the program.
TEST_F(TitleRaces, TheQuitDialogsExitEndsAScriptRun) {
    eng::Device::setEndHandler([] { eng::Director::getInstance()->end(); });
    play("back");
    play("back");
    settle(1.0f);
    eng::Node* exit = find("ZenoExitBtn");
    ASSERT_NE(exit, nullptr) << describe();
    eng::Vec2 centre = exit->convertToWorldSpace({exit->getContentSize().width / 2, exit->getContentSize().height / 2});
    std::vector<eng::Vec2> targets = eng::touchTargets(eng::Director::getInstance()->getRunningScene());
    EXPECT_NE(std::find(targets.begin(), targets.end(), centre), targets.end()) << "the monkey does not aim at Exit";

    EXPECT_TRUE(runner->run("tap ZenoExitBtn\nwait 1\nlog after-the-exit")) << runner->getError();
    EXPECT_TRUE(eng::Director::getInstance()->isEndRequested());
    EXPECT_FALSE(logged("after-the-exit")) << "a line after the Exit was played";
    EXPECT_TRUE(logged("the game has ended"));
}
