// Presses that race on the title: a button's squash still running when back opens the quit
// dialog, so the arcade opens over the dialog. Both hold the back key; closing the arcade
// gave it back while the dialog was open, and every later back opened another dialog.
#include "MonkeyFixture.h"
#include "engine/event/EventListenerKeyboard.h"
#include "game/arcade/miniGameShared.h"

namespace {
class TitleRaces : public MonkeyFixture {};
}  // namespace

TEST_F(TitleRaces, ArcadeOverTheQuitDialogKeepsTheBackKeyUntilBothClose) {
    eng::EventListenerKeyboard* keys = GameManager::getInstance()->getKeyboard();
    tapNode("Button_Mini");
    play("back");  // arms
    play("back");  // the quit dialog, before the arcade button's squash ends
    settle(1.0f);
    ASSERT_NE(find("ZenoQuitRecommend"), nullptr) << describe();
    ASSERT_NE(miniGameShared::getInstance()->getGlobalLayer(), nullptr) << describe();
    miniGameShared::getInstance()->closeMiniGames();
    EXPECT_FALSE(keys->isEnabled()) << "the quit dialog is still open";
    play("back");
    settle(1.0f);
    EXPECT_EQ(find("ZenoQuitRecommend"), nullptr) << describe();
    EXPECT_TRUE(keys->isEnabled());
    EXPECT_EQ(backToTitle(0), 0) << describe();
}
