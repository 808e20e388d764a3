/*
 * Builds the table of screens that the parameterised tests run on, each entry pairing a name with
 * a function that drives the game there from the title. The openers build on one another: the
 * selection leads to a treatment, a treatment to its tools, pickers and result, and the arcade
 * chooser to the games. Most steps are taps and drags played through the fixture, with direct
 * calls into the game where a tap would be slow or depend on chance. An opener assumes a clear
 * title when it starts, and most finish by checking that the expected screen is really up.
 */
#include "MonkeyScreens.h"
#include "SceneQueries.h"

#include <map>
#include <utility>

#include "MonkeyFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/arcade/miniBaseGame.h"
#include "game/arcade/miniGameOverScene.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameSelSlot.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniGameShared.h"
#include "game/frame/BaseNode.h"
#include "game/frame/UIReward.h"
#include "game/host/DesktopHost.h"
#include "game/kit/UIPromote.h"
#include "game/result/UIRateUs.h"
#include "game/result/UIResult.h"
#include "game/result/UISign.h"
#include "game/screens/UISelRole.h"
#include "game/services/TRUserData.h"
#include "game/treatment/DiseaseTable.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/T_PropBaseData.h"
#include "game/treatment/UIEyes.h"
#include "game/treatment/UIHuli.h"
#include "game/treatment/UIShaJun.h"
#include "game/treatment/UIXunWen.h"

namespace {
using Open = std::function<bool(MonkeyFixture&, std::string&)>;

eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }

// Lets game time pass until the screen is up (its entrance may take seconds).
bool settleUntil(MonkeyFixture& f, const std::function<bool()>& up, float seconds) {
    // The condition is tested before each quarter-second wait and once more at the end, so a
    // screen that is already up costs no time and 5 seconds means at most 20 waits.
    for (float t = 0; t < seconds && !up(); t += 0.25f) f.settle(0.25f);
    return up();
}

// Always returns false, so an opener can end with "check || fail(why, text)" and the reason is
// written only when the check fails.
bool fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// ---- the menus ---------------------------------------------------------------------------

bool openSelection(MonkeyFixture& f, std::string& why) {
    // The result of the tap is ignored here and in the other openers: a button that was not found
    // shows up as a screen that did not open.
    f.tapNode("Button_Play");
    f.settle(1.5f);
    return dynamic_cast<UISelRole*>(f.screen()) || fail(why, "Play did not open the patients");
}

bool openTreatment(MonkeyFixture& f, int patient, int variant, std::string& why) {
    // The stages before the wanted one are marked as done so that its star can be tapped: patient
    // 2 needs stages 0 and 1. The last patient has a lock of its own as well. Nothing here takes
    // these marks back.
    for (int k = 0; k < patient; ++k) TRUserData::setGameStageStutas("", k, true);
    if (patient == TRUserData::kStageCount - 1) TRUserData::setUFOLockStutas("", true);
    // Must be set before the star is tapped, as it applies to the next treatment created. Callers
    // that do not need a particular tool bar pass -1.
    UIEyes::setNextVariant(variant);
    if (!openSelection(f, why)) return false;
    // The stars are numbered from one, so patient 0 is Img_Stage_1.
    f.tapNode("Img_Stage_" + std::to_string(patient + 1));
    // Waits up to 10 seconds for the screen to change, then one more for it to settle before tools
    // are looked up or moved.
    for (int i = 0; i < 10 && !dynamic_cast<UIEyes*>(f.screen()); ++i) f.settle(1.0f);
    f.settle(1.0f);
    return dynamic_cast<UIEyes*>(f.screen()) || fail(why, "the patient's star did not open the treatment");
}

// Null whenever the current screen is not a treatment, so callers use the result unchecked only
// after openTreatment has succeeded.
UIEyes* eyes(MonkeyFixture& f) { return dynamic_cast<UIEyes*>(f.screen()); }

// The presence of a Panel_Lock under the icon is enough; whether it is visible is not asked.
bool isLocked(eng::Node* icon) {
    std::vector<eng::Node*> locks;
    BaseNode::searchAllChidren(locks, icon, "Panel_Lock");
    return !locks.empty();
}


// The first patient and tool bar (in a fixed order) whose treatment passes the test,
// remembered so that reopening costs one visit.
bool openTreatmentWhere(MonkeyFixture& f, const std::string& key, const std::function<bool(UIEyes*)>& wanted,
                        std::string& why) {
    // Static, so the result is kept across the tests of one process. Only the patient and variant
    // are stored, never a node, since each visit builds a new scene.
    static std::map<std::string, std::pair<int, int>> found;
    if (auto it = found.find(key); it != found.end())
        return openTreatment(f, it->second.first, it->second.second, why) && wanted(eyes(f));
    // Tries each patient with variants 0, 1 and 2 and stops at the first match, leaving that
    // treatment open for the caller. A treatment that does not match is left again, because
    // openTreatment starts from the title.
    for (int patient = 0; patient < TRUserData::kStageCount; ++patient)
        for (int variant = 0; variant < 3; ++variant) {
            if (!openTreatment(f, patient, variant, why)) return false;
            if (wanted(eyes(f))) {
                found[key] = {patient, variant};
                return true;
            }
            if (f.backToTitle(20) < 0) return fail(why, "could not leave a treatment to look for " + key);
        }
    return fail(why, "no patient has " + key);
}

eng::Node* toolIcon(UIEyes* scene, const std::string& tool) {
    return scene && scene->getPropPanel() ? scene->getPropPanel()->getChildByName(tool) : nullptr;
}

// Turns the tool bar to the page that shows the icon, as a player taps the arrows.
void showPageOf(MonkeyFixture& f, UIEyes* scene, eng::Node* icon) {
    // The tool bar is laid out in pages 640 wide, so an icon at x = 700 is on page 1 and one at
    // 639 on page 0. A negative current page is treated as page 0.
    int page = icon->getPositionX() >= 640 ? 1 : 0;
    if (std::max(0, scene->getCurrentPage()) == page) return;
    f.tapNode(page == 1 ? "Button_Right" : "Button_Left");
    // The turn has to finish before the drag, which reads the icon's world position at that
    // moment.
    f.settle(1.2f);
}

// Where a player drops a tool: the first spot of its problem, else the eyes.
eng::Vec2 dropPointFor(MonkeyFixture& f, UIEyes* scene, const std::string& tool) {
    // A tool without a record, or whose problem is not a group with spots, falls through to the
    // eye area, and to a fixed point if that node is not found either.
    const T_PropBaseData* record = EyesData::getInstance()->getPropBaseData(tool);
    auto* problem = record ? dynamic_cast<BaseNode*>(scene->getDiseaseNode(record->id)) : nullptr;
    eng::Node* spots =
        problem && DiseaseTable::kind(record->id) == DiseaseKind::Group ? problem->findWithByName("Panel_Parent") : nullptr;
    if (spots && !spots->getChildren().empty()) return spots->getChildren().front()->getWorldPosition();
    eng::Node* hit = f.find("Panel_Eyes_Hit");
    return hit ? hit->getWorldPosition() : eng::Vec2{320, 700};
}

// True means that the drag was played, not that the tool worked; the callers wait for its effect.
// A locked icon does not count as a match, because the drag is meant to use the tool.
bool useTool(MonkeyFixture& f, const std::string& tool, std::string& why) {
    auto has = [tool](UIEyes* scene) {
        eng::Node* icon = toolIcon(scene, tool);
        return icon && !isLocked(icon);
    };
    if (!openTreatmentWhere(f, tool, has, why)) return false;
    UIEyes* scene = eyes(f);
    eng::Node* icon = toolIcon(scene, tool);
    showPageOf(f, scene, icon);
    f.dragNode(icon, dropPointFor(f, scene, tool));
    return true;
}

// ---- the treatment's dialogs -------------------------------------------------------------

Open treatment(int patient) {
    return [patient](MonkeyFixture& f, std::string& why) { return openTreatment(f, patient, -1, why); };
}

Open picker(const char* tool) {
    // The name is copied into the closure, which lives in the table and runs long after this
    // function has returned.
    return [tool = std::string(tool)](MonkeyFixture& f, std::string& why) {
        if (!openTreatment(f, 0, 0, why)) return false;
        // Eye shadow has a picker method of its own; the other tools share one that takes the
        // tool's name.
        if (tool == "dj_yanying") eyes(f)->openEyeShadowPicker();
        else eyes(f)->openMakeupPicker(tool);
        f.settle(1.0f);
        return eyes(f)->getOpenPicker() != nullptr || fail(why, "the " + tool + " picker did not open");
    };
}

bool openVisionTest(MonkeyFixture& f, std::string& why) {
    if (!useTool(f, "dj_pgj", why)) return false;
    // Polls for the sub bar instead of waiting a fixed time, so the test goes on as soon as the
    // tool has taken effect.
    return settleUntil(f, [&f] { return eyes(f)->getSubBar() != nullptr; }, 5.0f) ||
           fail(why, "the chart frame did not start the vision test");
}

bool openSterilisation(MonkeyFixture& f, std::string& why) {
    if (!useTool(f, "dj_fdj", why)) return false;
    return settleUntil(f, [&f] { return childOf<UIShaJun>(eyes(f)) != nullptr; }, 5.0f) ||
           fail(why, "the magnifier did not open the germs");
}

bool openChecklist(MonkeyFixture& f, std::string& why) {
    if (!openTreatment(f, 0, -1, why)) return false;
    f.tapNode("Button_Huli");
    f.settle(1.0f);
    return childOf<UIHuli>(eyes(f)) != nullptr || fail(why, "the checklist button did nothing");
}

bool openResult(MonkeyFixture& f, std::string& why) {
    if (!openTreatment(f, 0, -1, why)) return false;
    // Called directly so that the opener need not play the treatment through tool by tool.
    eyes(f)->createResult();  // the treatment's own last step once every tool is done
    f.settle(4.0f);
    return childOf<UIResult>(eyes(f)) != nullptr || fail(why, "no result screen");
}

bool openStickers(MonkeyFixture& f, std::string& why) {
    if (!openResult(f, why)) return false;
    // The result invites a player who has not rated now and then; back puts that aside.
    if (childOf<UIRateUs>(eyes(f))) {
        // Put aside first, so that the tap on the sticker button is not made with this dialog
        // still open over the result.
        f.play("back");
        f.settle(1.0f);
    }
    f.tapNode("Button_Sign");
    f.settle(1.0f);
    return childOf<UISign>(eyes(f)) != nullptr || fail(why, "the sticker button did nothing");
}

bool openRate(MonkeyFixture& f, std::string& why) {
    if (!openResult(f, why)) return false;
    // What the result screen does now and then for a player who has not rated.
    UIRateUs* rate = UIRateUs::create(nullptr);
    if (!rate) return fail(why, "no rate dialog");
    // Added to the treatment screen, the same parent under which openStickers looks for this
    // dialog. The point below is the centre of a 640 by 1136 frame.
    eyes(f)->addChild(rate, 11);
    rate->createInAnimate({320, 568});
    f.settle(1.0f);
    return true;
}

// No tool bar in the content carries a padlock, so the dialog is opened as the treatment
// opens it for a locked icon: through its own seam, on the first tool.
bool openUnlock(MonkeyFixture& f, std::string& why) {
    if (!openTreatment(f, 0, 0, why)) return false;
    UIEyes* scene = eyes(f);
    auto* icon = dynamic_cast<eng::ui::Widget*>(scene->getPropPanel()->getChildren().front());
    // The dialog takes a widget, so a first child of another type ends the opener with a reason
    // instead of passing null on.
    if (!icon) return fail(why, "the tool bar holds no widgets");
    scene->openUnlockDialog(icon);
    f.settle(1.0f);
    return childOf<UIXunWen>(scene) != nullptr || fail(why, "no unlock dialog");
}

bool openSlots(MonkeyFixture& f, std::string& why) {
    // The slot picker is reached through the unlock dialog's Win button, so everything openUnlock
    // needs applies here too. The picker is then looked for in the arcade and not under the
    // treatment.
    if (!openUnlock(f, why)) return false;
    f.tapNode("Button_Win");
    f.settle(1.5f);
    return inArcade<miniGameSelSlot>() != nullptr || fail(why, "Win did not open the slot picker");
}

// ---- the title's dialogs and the arcade --------------------------------------------------

bool openGems(MonkeyFixture& f, std::string& why) {
    if (!openSelection(f, why)) return false;
    // What the patients' screen does when a mini-game is won.
    dynamic_cast<UISelRole*>(f.screen())->miniGamesCallBack(1);
    f.settle(0.2f);
    return childOf<UIReward>(running()) != nullptr || fail(why, "no gem pop-up");
}

bool openGate(MonkeyFixture& f, std::string& why) {
    f.tapNode("Button_Rate");
    f.settle(0.7f);
    // The gate belongs to the desktop host, so the host is asked about it and not the scene. It
    // relies on the overlays that the fixture switches on in SetUp.
    return DesktopHost::getInstance().isGateOpen() || fail(why, "the rate button did not ask for a grown-up");
}

bool openChooser(MonkeyFixture& f, std::string& why) {
    f.tapNode("Button_Mini");
    f.settle(1.5f);
    return inArcade<miniGameSelector>() != nullptr || fail(why, "the arcade button did not open the chooser");
}

bool openGame(MonkeyFixture& f, int index, std::string& why) {
    if (!openChooser(f, why)) return false;
    // The game is opened by index while the chooser is still up, and the chooser is closed
    // afterwards if it is still there. The check below accepts any mini-game, not specifically
    // this index.
    miniGameShared::getInstance()->openMiniGame(index);
    if (auto* chooser = inArcade<miniGameSelector>()) chooser->closeSelector();
    f.settle(0.5f);
    return inArcade<miniBaseGame>() != nullptr || fail(why, "the game did not open");
}

Open game(int index) {
    return [index](MonkeyFixture& f, std::string& why) { return openGame(f, index, why); };
}

bool openGameOver(MonkeyFixture& f, std::string& why) {
    // The game opened here and the one whose target score is passed below must be the same index,
    // or the score would no longer stand for a win.
    if (!openGame(f, 0, why)) return false;
    f.settle(3.0f);
    // A game calls this when its time runs out; the target score makes it a win.
    miniGameShared::getInstance()->showMiniGameOver(miniGameRegistry::targetScore(0));
    f.settle(1.0f);
    return inArcade<miniGameOverScene>() != nullptr || fail(why, "no game-over panel");
}

bool openFreeGems(MonkeyFixture& f, std::string& why) {
    f.tapNode("Button_Free");
    f.settle(1.0f);
    return childOf<UIPromote>(f.screen()) != nullptr || fail(why, "the free-gems button did nothing");
}

bool openQuit(MonkeyFixture& f, std::string& why) {
    f.play("back");  // the first press only arms the quit dialog
    f.play("back");
    f.settle(0.5f);
    // find() is enough here, as the dialog only has to exist; it need not have finished appearing.
    return f.find("ZenoQuitRecommend") != nullptr || fail(why, "back at the title did not offer to quit");
}

// The order matters: tests address a screen by its index, and the random play mixes that index
// into its seed. A new entry in the middle therefore changes the event stream of every screen
// after it. Names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
std::vector<MonkeyScreen> makeScreens() {
    std::vector<MonkeyScreen> out = {
        {"Title", [](MonkeyFixture&, std::string&) { return true; }},
        {"Selection", openSelection},
    };
    for (int p = 0; p < TRUserData::kStageCount; ++p)
        out.push_back({std::string("Treatment") + EyesData::kRoleNames[p], treatment(p)});
    for (const char* tool : {"dj_yj", "dj_mt", "dj_yanying", "dj_jjm"})
        out.push_back({std::string("Picker_") + tool, picker(tool)});
    std::vector<MonkeyScreen> rest = {
        {"VisionTest", openVisionTest}, {"Sterilisation", openSterilisation}, {"CareChecklist", openChecklist},
        {"Result", openResult},         {"StickerBoard", openStickers},       {"GemPopUp", openGems},
        {"RateDialog", openRate},       {"GrownUpsGate", openGate},           {"ToolUnlock", openUnlock},
        {"ArcadeChooser", openChooser}, {"SlotPicker", openSlots},
    };
    out.insert(out.end(), rest.begin(), rest.end());
    // One entry per registered game, named Game0, Game1 and so on, so a game added to the
    // registry's count is covered without a change here.
    for (int g = 0; g < miniGameRegistry::kGameCount; ++g)
        out.push_back({std::string("Game") + std::to_string(g), game(g)});
    out.push_back({"GameOver", openGameOver});
    out.push_back({"FreeGems", openFreeGems});
    out.push_back({"QuitDialog", openQuit});
    return out;
}
}  // namespace

const std::vector<MonkeyScreen>& monkeyScreens() {
    // Built once, on the first call, and kept until the process ends, so the references and
    // indices that the tests hold stay valid.
    static const std::vector<MonkeyScreen> screens = makeScreens();
    return screens;
}
