/*
 * Plays the purchase dialog of a locked tool through simulated touches and checks the gold, the
 * stored unlock and whether the dialog is still in the scene. openDialog() comes first in each
 * test because it sets the scene that dialogs() searches. From there a test buys, wins in the
 * arcade, backs out or closes, then waits before counting dialogs again. Two tests reopen the
 * scene at the end to tell a stored unlock from a temporary one.
 */
#include "game/arcade/miniGameShared.h"
#include "game/treatment/TreatmentFixture.h"
#include "game/treatment/UIXunWen.h"

namespace {
using Phase = eng::EventTouch::Phase;

class Unlock : public TreatmentFixture {
protected:
    void TearDown() override {
        // The arcade singleton outlives a single test, so its state is cleared here rather than
        // carried into the next one.
        miniGameShared::reset();
        TreatmentFixture::TearDown();
    }
    // Variant 1 holds the locked dj_jdq; touching it opens the dialog over the scene.
    UIXunWen* openDialog() {
        scene = openEyes(1);
        touch(Phase::BEGAN, centre(find("dj_jdq")));
        touch(Phase::ENDED, centre(find("dj_jdq")));
        wait(1.2f);
        for (eng::Node* child : scene->getChildren())
            if (auto* d = dynamic_cast<UIXunWen*>(child)) return d;
        return nullptr;
    }
    bool toolLocked() {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, find("dj_jdq"), "Panel_Lock");
        return !found.empty();
    }
    int gold() { return TRUserData::getPlayerGoldValue("", -1); }
    int dialogs() {
        int n = 0;
        // Counts direct children only; a dialog that is hidden or still closing counts until it
        // leaves the scene.
        for (eng::Node* child : scene->getChildren()) n += dynamic_cast<UIXunWen*>(child) != nullptr;
        return n;
    }
    eng::Node* frame() { return find("Sprite_Kuang"); }

    UIEyes* scene = nullptr;
};
}  // namespace

TEST_F(Unlock, FourHundredGoldBuysTheToolForGood) {
    struct Case { int gold; bool bought; int left; };
    // The refused case must run first: a purchase is stored, so after it the tool would no longer
    // be locked and openDialog() would find no dialog.
    for (const Case& c : {Case{399, false, 399}, Case{400, true, 0}}) {
        SCOPED_TRACE(c.gold);
        TRUserData::setPlayerGoldValue("", c.gold);
        UIXunWen* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_NEAR(frame()->getWorldPosition().x, 320, 0.5f);
        EXPECT_NEAR(frame()->getWorldPosition().y, 568, 0.5f);
        tap(find("Button_Buy"));
        tap(find("Button_Buy"));  // a double tap pays once
        wait(0.7f);
        EXPECT_EQ(gold(), c.left);
        EXPECT_EQ(toolLocked(), !c.bought);
        // Despite its name, the stored flag is true once the tool is unlocked.
        EXPECT_EQ(TRUserData::getPropLockStutas("Panel_Lock_dj_jdq", false), c.bought);
        if (!c.bought) {
            EXPECT_TRUE(static_cast<eng::ui::Widget*>(find("Button_Buy"))->isTouchEnabled()) << "only Buy comes back";
            EXPECT_FALSE(dialog->isClosing());
        }
        wait(1.0f);
        EXPECT_EQ(dialogs(), c.bought ? 0 : 1);
    }
    // The next visit finds the tool unlocked and lets it be dragged.
    scene = openEyes(1);
    EXPECT_FALSE(toolLocked());
    touch(Phase::BEGAN, centre(find("dj_jdq")));
    touch(Phase::MOVED, centre(find("dj_jdq")) + eng::Vec2{0, 80});
    EXPECT_NE(scene->getDraggedCopy(), nullptr);
    EXPECT_EQ(dialogs(), 0);
    touch(Phase::ENDED, centre(find("dj_jdq")) + eng::Vec2{0, 80});
}

TEST_F(Unlock, WinningInTheArcadeUnlocksForThisVisitOnly) {
    // More than the price of 400, so an unchanged balance at the end shows that winning costs
    // nothing.
    TRUserData::setPlayerGoldValue("", 1000);
    UIXunWen* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    tap(find("Button_Win"));
    wait(0.7f);
    ASSERT_NE(miniGameShared::getInstance()->getGlobalLayer(), nullptr) << "the slot picker is open";
    ASSERT_NE(miniGameShared::getInstance()->getUnlockIcon(), nullptr);
    EXPECT_EQ(UIXunWen::prizeFrameName("dj_jdq"), "huli_jdq.png");

    // Reports the win directly instead of playing a game. The dialog only hides at this point and
    // leaves the scene after closeMiniGames(), so the pointer is not used beyond that.
    dialog->miniGamesCallBack(1);  // the target was reached
    EXPECT_FALSE(toolLocked());
    EXPECT_FALSE(dialog->isVisible());
    miniGameShared::getInstance()->closeMiniGames();
    wait(0.1f);
    EXPECT_EQ(dialogs(), 0);
    EXPECT_EQ(gold(), 1000);
    EXPECT_FALSE(TRUserData::getPropLockStutas("Panel_Lock_dj_jdq", false)) << "a prize is not stored";

    scene = openEyes(1);
    EXPECT_TRUE(toolLocked());
}

TEST_F(Unlock, AfterTheArcadeClosesWithoutAWinTheFirstBackIsSwallowed) {
    openDialog();
    tap(find("Button_Win"));
    wait(0.7f);
    miniGameShared::getInstance()->closeMiniGames();
    wait(0.1f);
    ASSERT_EQ(dialogs(), 1);
    EXPECT_TRUE(toolLocked());
    pressBack();
    // Long enough for a close to finish, so a dialog still present means the first press was
    // ignored.
    wait(1.0f);
    EXPECT_EQ(dialogs(), 1);
    pressBack();
    // Flying back into the tool it came from (most of the way after 0.48 s of 0.5).
    eng::Vec2 tool = find("dj_jdq")->getWorldPosition();
    wait(0.48f);
    ASSERT_NE(frame(), nullptr);
    eng::Vec2 at = frame()->getWorldPosition();
    EXPECT_LT((at - tool).length(), 0.25f * (eng::Vec2{320, 568} - tool).length());
    wait(0.2f);
    EXPECT_EQ(dialogs(), 0);
}

TEST_F(Unlock, ABuyTappedWhileTheDialogClosesBuysNothing) {
    // Exactly the price, so an accepted tap would show up as 0 gold.
    TRUserData::setPlayerGoldValue("", 400);
    openDialog();
    tap(find("Button_Close"));
    wait(0.1f);
    tap(find("Button_Buy"));
    wait(1.5f);
    EXPECT_EQ(dialogs(), 0);
    EXPECT_EQ(gold(), 400);
    EXPECT_TRUE(toolLocked());
}
