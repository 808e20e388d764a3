/*
 * Runs the sticker board from opening to fly-out, with real taps on its cells. The fixture puts a
 * board on the stage and collects the numbers its callback reports, so the tests can tell buying,
 * which changes gold and the stored lock, from picking, which reports a number and closes the
 * board.
 */
#include "engine/platform/UserDefault.h"
#include "game/result/UISign.h"
#include "game/screens/ResultFixture.h"

namespace {
class Board : public ResultFixture {
protected:
    UISign* open() {
        board = UISign::create(nullptr);
        board->addCallBackFunc([this](int sticker) { picked.push_back(sticker); });
        stage->addChild(board);
        wait(1.0f);
        return board;
    }
    // The cells share one node name and differ only in their tag, so the match is made on the tag;
    // null means there is no such cell.
    eng::ui::Widget* cell(int index) {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, find("ScrollList"), "Panel_Item");
        for (eng::Node* n : found)
            if (n->getTag() == index) return static_cast<eng::ui::Widget*>(n);
        return nullptr;
    }
    eng::ui::Widget* button(int index) {
        eng::Node* c = cell(index);
        return c ? static_cast<eng::ui::Widget*>(c->getChildByName("Button_Item")) : nullptr;
    }
    // The cell must exist, since the button and its padlock are used without a null check.
    bool padlock(int index) { return button(index)->getChildByName("Panel_Lock")->isVisible(); }

    UISign* board = nullptr;
    std::vector<int> picked;
};
}  // namespace

TEST_F(Board, FirstRunOffersTheFirstFiveAndLocksTheRest) {
    open();
    for (int i = 0; i < UISign::kStickers; ++i) {
        ASSERT_NE(cell(i), nullptr) << i;
        bool free = i < 5;
        EXPECT_EQ(padlock(i), !free) << i;
        EXPECT_EQ(button(i)->isTouchEnabled(), free) << i;
        // Exactly one of the two takes touches: the button of a free sticker, to pick it, or the
        // cell of a locked one, to buy it.
        EXPECT_EQ(cell(i)->isTouchEnabled(), !free) << i;
        // The callback reports this tag, so numbers there are one higher than the cell index: cell
        // 6 is reported as 7.
        EXPECT_EQ(button(i)->getTag(), i + 1);
    }
    EXPECT_EQ(find("Panel_Item")->getTag(), 0) << "the template itself is gone";
}

TEST_F(Board, ALockedStickerCostsThirtyGoldOnceAndStaysBought) {
    struct Case { int gold; bool bought; int left; };
    for (const Case& c : {Case{29, false, 29}, Case{30, true, 0}, Case{100, true, 70}}) {
        SCOPED_TRACE(c.gold);
        TRUserData::setSignLockStutas("", 6, false);
        setGold(c.gold);
        open();
        tap(cell(6));
        EXPECT_EQ(gold(), c.left);
        EXPECT_EQ(padlock(6), !c.bought);
        EXPECT_EQ(button(6)->isTouchEnabled(), c.bought);
        EXPECT_EQ(TRUserData::getSignLockStutas("", 6, false), c.bought);
        EXPECT_TRUE(picked.empty()) << "buying does not pick";
        tap(cell(6));  // the second tap of a double tap picks at most, it never pays again
        EXPECT_EQ(gold(), c.left);
        // The next case opens its own board, and nodes are looked up by name, so the old one has
        // to go first.
        board->removeFromParent();
    }
    // Two of the three cases end in a purchase, 30 and 100 gold; the refused one sends no event.
    EXPECT_EQ(hostCalls("trackEvent"), 2);

    // After a restart the bought sticker is still there to pick.
    eng::UserDefault::reset();
    eng::UserDefault::setStorePath(dataPath("settings.store"));
    open();
    EXPECT_FALSE(padlock(6));
    tap(button(6));
    wait(1.5f);
    EXPECT_EQ(picked, std::vector<int>{7});
}

TEST_F(Board, PickingOrClosingFliesOutAndIgnoresLateTaps) {
    setGold(100);
    open();
    tap(button(2));
    // Long enough for the pick to be reported, yet short enough that the board is still flying out
    // for the late tap below.
    wait(0.65f);
    EXPECT_EQ(picked, std::vector<int>{3});
    EXPECT_TRUE(board->isClosing());
    tap(cell(8));  // a tap during the fly-out buys nothing
    EXPECT_EQ(gold(), 100);
    wait(1.0f);
    EXPECT_EQ(count("Sprite_Kuang"), 0);

    for (bool viaBack : {true, false}) {
        open();
        if (viaBack) pressBack();
        else tap("Button_Close");
        wait(1.5f);
        EXPECT_EQ(count("Sprite_Kuang"), 0) << viaBack;
    }
    // Still only the pick of sticker 3: leaving by the back key or the close button reports
    // nothing.
    EXPECT_EQ(picked.size(), 1u);
}
