/*
 * Checks that a gem reward is added to the stored gold as soon as it is created rather than when
 * its animation ends, and that its panel is gone 3.2 seconds later. One test drives reward nodes
 * directly on the fixture's stage; the other reaches them through the title screen's mini-game
 * callback and looks on the running scene.
 */
#include "engine/ui/TextAtlas.h"
#include "game/frame/UIReward.h"
#include "game/screens/ResultFixture.h"
#include "game/screens/UIHead.h"

namespace {
class Reward : public ResultFixture {};
}  // namespace

TEST_F(Reward, CreditsAtOnceShowsTheSignAndCountAndLeavesAfterThreeSeconds) {
    setGold(4);
    auto* first = UIReward::create(nullptr);
    first->createAnimate(3, {320, 568}, false);
    first->createAnimate(3, {320, 568}, false);  // asked twice, still paid once
    stage->addChild(first);
    auto* second = UIReward::create(nullptr);
    second->createAnimate(2, {320, 400}, false);
    stage->addChild(second);
    // 4 + 3 + 2 = 9: the repeated call on the first node adds nothing, while the second node pays
    // its own amount.
    EXPECT_EQ(gold(), 9);

    auto* number = static_cast<eng::ui::TextAtlas*>(find("Gem_num"));
    EXPECT_EQ(number->getString(), "/3");
    eng::Node* icon = find("Gem_Icon");
    EXPECT_FLOAT_EQ(number->getPositionX(), icon->getContentSize().width);
    EXPECT_FLOAT_EQ(find("Panel_Gem")->getContentSize().width, icon->getContentSize().width + 2 * 47);

    wait(3.2f);
    EXPECT_EQ(count("Panel_Gem"), 0);
    EXPECT_EQ(gold(), 9);
}

TEST_F(Reward, AWonMiniGameOnTheTitlePaysOneToThreeGemsOnceAboveEverything) {
    GameManager::getInstance()->execute(EXECUTE_HEAD);
    auto* head = dynamic_cast<UIHead*>(GameManager::getInstance()->getCurrentScreen());
    ASSERT_NE(head, nullptr);
    for (int round = 0; round < 6; ++round) {
        // Starting each round from 0 makes the balance equal to that round's payment, whatever
        // amount was drawn.
        setGold(0);
        head->miniGamesCallBack(1);
        int paid = gold();
        EXPECT_GE(paid, 1);
        EXPECT_LE(paid, 3);
        UIReward* reward = nullptr;
        for (eng::Node* child : eng::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* r = dynamic_cast<UIReward*>(child)) reward = r;
        ASSERT_NE(reward, nullptr) << "on the running scene";
        EXPECT_EQ(reward->getLocalZOrder(), UIReward::kRunningSceneZ);
        EXPECT_EQ(static_cast<eng::ui::TextAtlas*>(find("Gem_num"))->getString(), "/" + std::to_string(paid));
        wait(3.2f);
        EXPECT_EQ(gold(), paid);
    }
    // The last round's panel has already gone, so a panel found here could only come from this
    // result of 0.
    head->miniGamesCallBack(0);
    EXPECT_EQ(count("Panel_Gem"), 0);
}
