// Every tool bar of every patient can be finished by touches alone: the driver reads what a
// player sees (icons, problem spots, the eyes) and drags each unfinished tool onto its problem.
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameSceneFixture.h"
#include "game/frame/BaseNode.h"
#include "game/makeup/UISelMakeup.h"
#include "game/services/TRUserData.h"
#include "game/treatment/DiseaseTable.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"
#include "game/treatment/UIShaJun.h"
#include "game/treatment/UIXunWen.h"
#include "support/SceneTouches.h"

namespace {
using Phase = eng::EventTouch::Phase;

using testsupport::centreOf;
using testsupport::tap;
using testsupport::touch;

// The parameter is the patient's index. nextTool() picks an unfinished tool and use() plays it: it
// turns to the tool's page, buys it if locked, drags it to targetFor(), then serves whatever opens
// meanwhile, be it a picker, trial lenses or germs, until the dragged copy is gone.
class EveryVariant : public GameSceneFixture, public ::testing::WithParamInterface<int> {
protected:
    static eng::Node* find(UIEyes* scene, const char* name) { return testsupport::findNode(name, scene); }

    // Where a player would drop the tool: the first spot of its problem, else the eyes.
    eng::Vec2 targetFor(UIEyes* scene, const std::string& tool) {
        const T_PropBaseData* record = EyesData::getInstance()->getPropBaseData(tool);
        auto* problem = record ? dynamic_cast<BaseNode*>(scene->getDiseaseNode(record->id)) : nullptr;
        // Only problems of the group kind are searched for separate spots; a tool without a
        // record, or a problem without spots left, falls through to the eyes.
        eng::Node* spots = problem && DiseaseTable::kind(record->id) == DiseaseKind::Group ? problem->findWithByName("Panel_Parent") : nullptr;
        if (spots && !spots->getChildren().empty()) return spots->getChildren().front()->getWorldPosition();
        eng::Node* eyes = find(scene, "Panel_Eyes_Hit");
        return eyes ? eyes->getWorldPosition() : eng::Vec2{320, 700};
    }

    void showPageOf(UIEyes* scene, eng::Node* icon) {
        // A page is 640 wide, so an icon at x = 700 lies on page 1. The current page can be
        // negative, which is taken as page 0 below.
        int page = icon->getPositionX() >= 640 ? 1 : 0;
        if (std::max(0, scene->getCurrentPage()) == page) return;
        tap(find(scene, page == 1 ? "Button_Right" : "Button_Left"));
        // The page has to stop sliding first, because the caller reads the icon's position on the
        // screen next.
        wait(1.2f);
    }

    // A picker is answered with its first item, which is free.
    void answerPicker(UIEyes* scene) {
        UISelMakeup* picker = scene->getOpenPicker();
        // Doing nothing without an open picker lets the callers try this on each frame.
        if (!picker) return;
        wait(0.5f);
        tap(picker->getLayout()->findWithByName("ListItem_1"));
        wait(2.5f);
        EXPECT_EQ(scene->getOpenPicker(), nullptr);
    }

    // The trial lenses are tried in turn, as a player would, until the eye reads sharp.
    void fitNextLens(UIEyes* scene, int& next) {
        // Called on each frame too: it waits for the lens bar to appear and stand still and for
        // the fitting in progress to end, without using up a lens.
        if (!scene->getSubBar() || scene->isFitting() || scene->getSubBar()->getNumberOfRunningActions()) return;
        const auto& lenses = scene->getTrialLenses();
        if (lenses.empty()) return;
        // The counter belongs to the caller and wraps round: with three lenses the order is 0, 1,
        // 2, 0.
        eng::Sprite* lens = lenses[next++ % lenses.size()].get();
        eng::Vec2 from = lens->getWorldPosition(), to = from + eng::Vec2{0, 300};
        touch(Phase::BEGAN, from);
        touch(Phase::MOVED, to);
        touch(Phase::ENDED, to);
    }

    // The lock counts by its presence below the icon, so buying has to remove the node and not
    // just hide it.
    static bool locked(eng::Node* icon) {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, icon, "Panel_Lock");
        return !found.empty();
    }
    // A locked tool is bought in its unlock dialog with gold the player has earned.
    void buy(UIEyes* scene, eng::Node* icon) {
        // Exactly the price is handed out, so a balance of 0 afterwards shows that it was charged
        // in full.
        TRUserData::setPlayerGoldValue("", UIXunWen::kPrice);
        tap(icon);
        wait(1.2f);
        eng::Node* button = find(scene, "Button_Buy");
        ASSERT_NE(button, nullptr) << icon->getName() << " opened no unlock dialog";
        tap(button);
        wait(1.5f);
        EXPECT_FALSE(locked(icon)) << icon->getName();
        EXPECT_EQ(TRUserData::getPlayerGoldValue("", -1), 0);
        EXPECT_EQ(find(scene, "Button_Buy"), nullptr) << "the unlock dialog stayed open";
    }

    void use(UIEyes* scene, const std::string& tool) {
        eng::Node* icon = scene->getPropPanel()->getChildByName(tool);
        ASSERT_NE(icon, nullptr) << tool;
        showPageOf(scene, icon);
        if (locked(icon)) buy(scene, icon);
        // A failed ASSERT in buy() leaves only that function, so the failure has to be checked
        // here before going on.
        if (HasFatalFailure()) return;
        // Read only after the page turn and the purchase, as both can change what is on the
        // screen.
        eng::Vec2 from = centreOf(icon), to = targetFor(scene, tool);
        ASSERT_TRUE(from.x > 0 && from.x < 640) << tool << " is off the screen";
        ASSERT_TRUE(icon->isVisible()) << tool << " is hidden";
        // These three are tapped instead of dragged, and their use ends with the choice in the
        // picker.
        if (tool == "dj_yj" || tool == "dj_mt" || tool == "dj_jjm") {
            tap(icon);
            ASSERT_NE(scene->getOpenPicker(), nullptr) << tool;
            answerPicker(scene);
            return;
        }
        touch(Phase::BEGAN, from);
        for (int i = 1; i <= 12; ++i) {
            // Twelve equal steps, one frame apart, so the game sees a moving finger; the twelfth
            // ends exactly on the target.
            touch(Phase::MOVED, from + (to - from) * (i / 12.0f));
            wait(1.0f / 60.0f);
            if (tool == "dj_zhijin") {
                EXPECT_EQ(icon->getOpacity(), 255);
            }
        }
        touch(Phase::ENDED, to);
        bool sterilised = false;
        int lens = 0;
        // The dragged copy exists as long as the tool is at work. The limit of 3600 frames, 60
        // seconds of game time, turns a tool that never returns into a failure instead of an
        // endless loop.
        for (int i = 0; i < 60 * 60 && scene->getDraggedCopy(); ++i) {
            wait(1.0f / 60.0f);
            answerPicker(scene);
            fitNextLens(scene, lens);
            if (UIShaJun* germs = sterilisation(scene)) {
                killGerms(germs);
                sterilised = true;
            }
        }
        // Checked both ways: this tool must bring up the germ dialog, and no other tool may.
        EXPECT_EQ(sterilised, tool == "dj_fdj") << tool;
        ASSERT_EQ(scene->getDraggedCopy(), nullptr) << tool << " never came home";
        EXPECT_TRUE(scene->isPropTouchEnabled()) << tool;
        // The vision-test frame hands its place to the glasses once the test is over.
        eng::Node* shown = tool == "dj_pgj" ? scene->getPropPanel()->getChildByName("dj_yj") : icon;
        if (tool == "dj_pgj") {
            EXPECT_TRUE(scene->isVisionTestComplete());
        }
        EXPECT_TRUE(shown->isVisible() && shown->getOpacity() == 255) << tool;
        wait(2.1f);  // spots fade out before the next use
        answerPicker(scene);  // the glasses are chosen once the vision test is over
    }

    static UIShaJun* sterilisation(UIEyes* scene) {
        // A dialog on its way out is passed over, otherwise the loop in use() would play its germs
        // a second time.
        for (eng::Node* child : scene->getChildren())
            if (auto* dialog = dynamic_cast<UIShaJun*>(child); dialog && !dialog->isClosing()) return dialog;
        return nullptr;
    }
    // Taps each germ where it is now, once the dialog's frame has popped in.
    void killGerms(UIShaJun* dialog) {
        wait(1.0f);
        for (int n = 1; n <= UIShaJun::kGerms; ++n) {
            eng::Node* panel = dialog->getLayout()->findWithByName("Panel_XJ_" + std::to_string(n));
            ASSERT_NE(panel, nullptr);
            // The panel is looked up and tapped without a wait in between, so a moving germ is hit
            // where it stands.
            tap(panel);
            wait(0.2f);
        }
        EXPECT_EQ(dialog->getKilled(), UIShaJun::kGerms);
    }

    const T_NowPropStutas* nextTool(UIEyes* scene) {
        for (const auto& tool : scene->getNowPropStutas())
            if (!tool.done) return &tool;
        return nullptr;
    }
};
}  // namespace

TEST_P(EveryVariant, IsFinishedByTouchesAlone) {
    int patient = GetParam();
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(std::string(EyesData::kRoleNames[patient]) + " variant " + std::to_string(variant));
        // The flag may be left from the variant before; clearing it makes the final check prove
        // that this run finished the stage.
        TRUserData::setGameStageStutas("", patient, false);
        EyesData::getInstance()->setRoleResPath(patient);
        // Role and variant have to be set before the screen is opened, as it is built from them.
        UIEyes::setNextVariant(variant);
        GameManager::getInstance()->execute(EXECUTE_EYES);
        auto* scene = dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen());
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->getPropPanel(), nullptr);
        ASSERT_FALSE(scene->getNowPropStutas().empty());
        for (const auto& tool : scene->getNowPropStutas())
            EXPECT_NE(EyesData::getInstance()->getPropBaseData(tool.name), nullptr) << tool.name << " has no record";
        wait(0.5f);
        int uses = 0;
        // A tool that is not marked done is handed out again, so the limit of 40 uses ends the
        // loop if one never finishes.
        for (const T_NowPropStutas* tool; (tool = nextTool(scene)) && uses < 40; ++uses) {
            // Copied because use() lets the scene run on and change its list of tools.
            std::string name = tool->name;
            use(scene, name);
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(nextTool(scene), nullptr) << "tools left after " << uses << " uses";
        wait(2.5f);  // the end check comes 2 s after a make-up choice
        EXPECT_TRUE(scene->isResultShown());
        EXPECT_TRUE(TRUserData::getGameStageStutas("", patient, false));
    }
}

// The upper bound is not included, so this runs patients 0 to 5, each as its own test named after
// the role.
INSTANTIATE_TEST_SUITE_P(Patients, EveryVariant, ::testing::Range(0, 6), [](const auto& info) {
    return std::string(EyesData::kRoleNames[info.param]);
});
