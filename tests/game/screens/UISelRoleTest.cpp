/*
 * Plays the patient selection screen by touches and compares what it shows with the stored
 * progress and gold. Stage flags and gold are written to the user data before the screen is
 * opened, so the screen has to derive locks, pictures and the counter from them. The tests then
 * follow a choice through the busy period to the treatment screen, leave early with the back key,
 * and buy the sixth patient's lock.
 */
#include "engine/event/EventDispatcher.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/frame/BaseNode.h"
#include "game/screens/UIHead.h"
#include "game/screens/UISelRole.h"
#include "game/services/TRUserData.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"
#include "game/GameSceneFixture.h"
#include "support/SceneTouches.h"

namespace {
class Selection : public GameSceneFixture {
protected:
    UISelRole* open() {
        GameManager::getInstance()->execute(EXECUTE_SELROLE);
        return dynamic_cast<UISelRole*>(GameManager::getInstance()->getCurrentScreen());
    }
    eng::Node* find(const std::string& name) { return testsupport::findNode(name, GameManager::getInstance()); }
    eng::ui::Widget* widget(const std::string& name) { return dynamic_cast<eng::ui::Widget*>(find(name)); }
    // An absent node or one that is not an image gives an empty string, so a comparison with a
    // picture name fails instead of crashing.
    std::string frameOf(const std::string& name) {
        auto* image = dynamic_cast<eng::ui::ImageView*>(find(name));
        return image ? image->getTextureName() : "";
    }
    void tap(const std::string& name) { testsupport::tap(name, GameManager::getInstance()); }
    // Sets the flags of stages 0 to patients - 1 and clears none, so cases sharing one test have
    // to go upwards, as 0, 1, 5 do.
    void treat(int patients) {
        for (int i = 0; i < patients; ++i) TRUserData::setGameStageStutas("", i, true);
    }
    void setGold(int gold) { TRUserData::setPlayerGoldValue("", gold); }
    // The default of -1 tells a balance that was never stored from a real balance of 0.
    int gold() { return TRUserData::getPlayerGoldValue("", -1); }
};
}  // namespace

TEST_F(Selection, PatientsUnlockOneAfterAnother) {
    struct Case { int treated; int current; };
    // With one patient treated, stage index 0 is done and patient 2 is current: head 1 is playable
    // with a finished stage picture, head 2 carries the current marker, and heads 3 to 6 are
    // locked.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{5, 6}}) {
        treat(c.treated);
        open();
        EXPECT_EQ(UISelRole::currentPatientNumber(), c.current);
        for (int n = 1; n <= 6; ++n) {
            std::string head = "Img_Head_" + std::to_string(n), stage = "Img_Stage_" + std::to_string(n);
            bool locked = n > c.current;
            EXPECT_EQ(frameOf(head), "select_rw_" + std::to_string(n) + (locked ? "_1.png" : ".png")) << n;
            EXPECT_EQ(widget(head)->isTouchEnabled(), !locked) << n;
            EXPECT_EQ(widget(stage)->isTouchEnabled(), !locked) << n;
            EXPECT_EQ(find(head)->getNumberOfRunningActions() > 0, !locked) << n;  // playable heads breathe
            EXPECT_EQ(find(stage)->getChildByName("Sprite_Current") != nullptr, n == c.current) << n;
            if (n < c.current) {
                EXPECT_EQ(frameOf(stage), "select_gk_1.png") << n;
            }
        }
    }
}

TEST_F(Selection, ChoosingAStageShowsTheNoticeThenTheTreatment) {
    UISelRole* screen = open();
    tap("Img_Stage_1");
    // The screen is busy from the tap itself, before any time has passed; that is what makes it
    // ignore the Home button below.
    EXPECT_TRUE(screen->isBusy());
    wait(0.7f);
    EXPECT_EQ(EyesData::getInstance()->getRoleResPath(), "Role1Girl");
    EXPECT_EQ(find("Panel_Notice")->getOpacity(), 178);
    EXPECT_NE(find("Label_RoleText"), nullptr);
    // Busy: Home is ignored, but the back key still leaves.
    tap("Button_Home");
    wait(0.7f);
    EXPECT_EQ(GameManager::getInstance()->getCurrentScreen(), screen);
    wait(3.0f);
    EXPECT_NE(dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen()), nullptr);
}

TEST_F(Selection, BackKeyLeavesEvenWhileBusy) {
    open();
    tap("Img_Head_1");
    auto* d = eng::Director::getInstance()->getEventDispatcher();
    d->dispatchKey(eng::KeyCode::KEY_BACK, true);
    d->dispatchKey(eng::KeyCode::KEY_BACK, false);
    EXPECT_NE(dynamic_cast<UIHead*>(GameManager::getInstance()->getCurrentScreen()), nullptr);
    // The tap had already started the way to the treatment, so time is allowed to pass to show
    // that nothing left over from it replaces the title.
    wait(4.0f);
    EXPECT_NE(dynamic_cast<UIHead*>(GameManager::getInstance()->getCurrentScreen()), nullptr);
}

TEST_F(Selection, UfoCostsNineHundredOnceAndOpensTheSixthPatient) {
    struct Case { int gold; bool bought; int left; };
    // One gold short buys nothing, the exact price leaves 0, and 1500 - 900 leaves 600.
    for (const Case& c : {Case{899, false, 899}, Case{900, true, 0}, Case{1500, true, 600}}) {
        // The purchase is kept in the settings, so without this the 1500 case would start with the
        // lock already bought by the 900 case.
        eng::UserDefault::getInstance()->setBoolForKey(TRUserData::kUFO, false);
        // Five treated patients make the sixth the current one, which leaves the UFO lock as the
        // only thing in the way.
        treat(5);
        setGold(c.gold);
        UISelRole* screen = open();
        tap("Img_Head_6");
        EXPECT_FALSE(screen->isBusy()) << c.gold;
        tap("Panel_Lock");
        tap("Panel_Lock");
        EXPECT_EQ(gold(), c.left) << c.gold;
        EXPECT_EQ(TRUserData::getUFOLockStutas("", false), c.bought) << c.gold;
        EXPECT_EQ(find("Panel_Lock")->isVisible(), !c.bought) << c.gold;
        EXPECT_EQ(dynamic_cast<eng::ui::LabelWidget*>(find("Text_Gold"))->getString(), std::to_string(c.left));
        if (!c.bought) continue;
        tap("Img_Head_6");
        EXPECT_TRUE(screen->isBusy());
        EXPECT_EQ(EyesData::getInstance()->getRoleResPath(), "Role6Alien");
    }
}

TEST_F(Selection, GoldChangedNotificationRefreshesTheCounter) {
    open();
    setGold(37);
    // The notification carries no data, so the screen has to read the 37 back from the stored
    // balance.
    GameManager::getInstance()->sendNotify(GameManager::kNotifyGoldChanged, nullptr);
    EXPECT_EQ(dynamic_cast<eng::ui::LabelWidget*>(find("Text_Gold"))->getString(), "37");
}

TEST_F(Selection, TheAliensStarOpensNothingUntilTheUfoIsBought) {
    treat(5);
    setGold(0);
    UISelRole* screen = open();
    tap("Img_Stage_6");
    wait(4.0f);
    EXPECT_FALSE(screen->isBusy());
    // Choosing a stage also records the role for the treatment, so the refused tap must leave that
    // record alone as well.
    EXPECT_NE(EyesData::getInstance()->getRoleResPath(), "Role6Alien");
    EXPECT_EQ(GameManager::getInstance()->getCurrentScreen(), screen);
}
