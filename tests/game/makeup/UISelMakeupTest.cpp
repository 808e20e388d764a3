// The four make-up pickers share one code path: every case runs over every row of the table.
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/GameFixture.h"
#include "game/frame/BaseNode.h"
#include "game/makeup/UISelMakeup.h"
#include "game/services/TRUserData.h"

namespace {
using Phase = eng::EventTouch::Phase;

// Maps the test parameter to the concrete picker class. The default branch serves the fourth kind,
// so any unknown number would also end up there.
UISelMakeup* createPicker(int kind) {
    switch (kind) {
        case PICKER_YANJING: return UISelYanJing::create(nullptr);
        case PICKER_MEITONG: return UISelMeiTong::create(nullptr);
        case PICKER_YANYING: return UISelYanYing::create(nullptr);
        default: return UISelJiaJieMao::create(nullptr);
    }
}

// Runs each test once per picker kind, with GetParam() as the kind. Taps and key strokes are
// dispatched at once, and game time moves on only through wait.
class Picker : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TRUserData::initUserData();
        eng::Director::getInstance()->runWithScene(GameManager::scene());
    }

    // Opens a picker with index 0, which comes back as the first number of each report. The kept
    // reference stops the object from being destroyed when it removes itself from its parent, so
    // its pointer stays usable.
    UISelMakeup* open() {
        UISelMakeup* picker = createPicker(GetParam());
        EXPECT_NE(picker, nullptr);
        picker->setIndex(0);
        picker->addCallBackFunc([this](int index, int item) { reports.push_back({index, item}); });
        GameManager::getInstance()->addChild(picker, 10);
        kept.emplace_back(picker);  // so that a test may look at a picker that has closed
        wait(1.0f);  // the frame has popped in
        return picker;
    }
    eng::Node* item(UISelMakeup* picker, int n) { return picker->getLayout()->findWithByName("ListItem_" + std::to_string(n)); }
    bool locked(UISelMakeup* picker, int n) { return item(picker, n)->getChildByName("Lock")->isVisible(); }
    // Touches the centre of the node, converted to world coordinates. Both phases go out with no
    // frame between them, so several taps in a row fall into the same moment.
    void tap(eng::Node* n) {
        eng::Vec2 at = n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(Phase::BEGAN, 0, at);
        d->dispatchTouch(Phase::ENDED, 0, at);
    }
    void pressBack() {
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchKey(eng::KeyCode::KEY_BACK, true);
        d->dispatchKey(eng::KeyCode::KEY_BACK, false);
    }
    static int gold() { return TRUserData::getPlayerGoldValue("", 0); }
    std::string key(int n) const { return MakeupPickerTable::lockKey(GetParam(), n); }

    // One entry per closed picker: its index and the chosen item, where item 0 means closed
    // without a choice.
    std::vector<std::pair<int, int>> reports;
    std::vector<eng::RefPtr<UISelMakeup>> kept;
};
}  // namespace

TEST_P(Picker, FreshInstallShowsPadlocksOnAllButTheFirstTwo) {
    UISelMakeup* picker = open();
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(locked(picker, n), n > 2) << n;
        EXPECT_EQ(item(picker, n)->getTag(), n);
    }
}

TEST_P(Picker, PricesShowTheGameGemAsEveryOtherPriceDoes) {
    UISelMakeup* picker = open();
    eng::SpriteFrame* gem = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("pub_gem.png");
    ASSERT_NE(gem, nullptr);
    for (int n = 1; n <= 10; ++n) {
        int pictures = 0;
        // Children that are not sprites are skipped. Comparing frame pointers proves that the
        // shared gem is used, not a look-alike picture.
        for (eng::Node* child : item(picker, n)->getChildByName("Lock")->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) {
                EXPECT_EQ(sprite->getSpriteFrame(), gem) << "item " << n << ": " << sprite->getName();
                ++pictures;
            }
        EXPECT_EQ(pictures, 1) << n;
    }
}

TEST_P(Picker, ExactlyThePriceBuysTheItemWhichStaysBoughtAndIsChosenByTheNextTap) {
    // Exactly the price of one item, so the purchase must leave 200 - 200 = 0 and not demand more
    // than the price.
    TRUserData::setPlayerGoldValue("", 200);
    UISelMakeup* picker = open();
    tap(item(picker, 5));
    wait(1.0f);
    EXPECT_EQ(gold(), 0);
    EXPECT_FALSE(locked(picker, 5));
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(key(5).c_str(), 0), 1);
    EXPECT_TRUE(reports.empty()) << "buying does not choose";
    // Another picker's item 5 is its own.
    int other = (GetParam() + 1) % PICKER_COUNT;
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(MakeupPickerTable::lockKey(other, 5).c_str(), 0), 0);

    tap(item(picker, 5));
    // After a choice the report comes late: none after 1.6 s, one after 2.1 s. Reporting earlier
    // would let the caller act while the frame is still moving.
    wait(0.6f + 1.0f);
    EXPECT_TRUE(reports.empty()) << "the frame is still on its way out";
    wait(0.5f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(0, 5));
    EXPECT_EQ(picker->getParent(), nullptr);

    // A newly created picker must find the item unlocked from the stored purchase, not from the
    // state of the first picker.
    UISelMakeup* later = open();
    EXPECT_FALSE(locked(later, 5));
}

TEST_P(Picker, NotEnoughGoldChangesNothing) {
    // One below the price of 200, the closest amount that must be refused.
    TRUserData::setPlayerGoldValue("", 199);
    UISelMakeup* picker = open();
    tap(item(picker, 3));
    wait(2.0f);
    EXPECT_EQ(gold(), 199);
    EXPECT_TRUE(locked(picker, 3));
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(key(3).c_str(), 0), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(picker->isClosing());
}

TEST_P(Picker, GoldNeverGoesBelowZeroWhateverTheTaps) {
    // Enough for one item but not two: 300 - 200 = 100. Which of the two is bought is left open;
    // only the count and the remaining gold are fixed.
    TRUserData::setPlayerGoldValue("", 300);
    UISelMakeup* picker = open();
    // Two locked items at once, the same one twice, then a close with a tap during the fly-out.
    tap(item(picker, 3));
    tap(item(picker, 4));
    tap(item(picker, 3));
    wait(1.0f);
    tap(item(picker, 4));
    wait(1.0f);
    EXPECT_EQ(gold(), 100);
    // Each negated flag counts as 0 or 1, so the sum is the number of items bought.
    int bought = !locked(picker, 3) + !locked(picker, 4);
    EXPECT_EQ(bought, 1);
    tap(picker->getLayout()->findWithByName("Button_Close"));
    // Item 1 is unlocked and could be chosen, but the picker is already closing, so neither this
    // tap nor the back key may add a report or change the 0.
    tap(item(picker, 1));
    pressBack();
    wait(2.0f);
    EXPECT_GE(gold(), 0);
    ASSERT_EQ(reports.size(), 1u) << "one report whatever closes it";
    EXPECT_EQ(reports[0].second, 0);
}

TEST_P(Picker, BackKeyClosesWithoutAChoice) {
    UISelMakeup* picker = open();
    pressBack();
    // Closing without a choice reports within 1.3 s, sooner than the path through a chosen item.
    wait(1.3f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(0, 0));
    EXPECT_EQ(picker->getParent(), nullptr);
}

TEST_P(Picker, TapsBehindTheOpenPickerAreSwallowed) {
    bool behind = false;
    auto* button = eng::ui::Widget::create();
    button->setContentSize({640, 1136});
    button->setTouchEnabled(true);
    // The flag is set by any touch event, so even a press without a release would count as leaking
    // through. The button covers 640x1136 at order 1, beneath the picker at 10.
    button->addTouchEventListener([&behind](eng::Ref*, eng::ui::Widget::TouchEventType) { behind = true; });
    GameManager::getInstance()->addChild(button, 1);
    open();
    tap(button);
    EXPECT_FALSE(behind);
}

// The end of Range is exclusive, so this runs every kind from 0 to PICKER_COUNT - 1. The class
// name becomes part of the test name, so it must be unique and contain only characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(EveryPicker, Picker, ::testing::Range(0, static_cast<int>(PICKER_COUNT)), [](const auto& info) {
    return std::string(MakeupPickerTable::row(info.param).className);
});
