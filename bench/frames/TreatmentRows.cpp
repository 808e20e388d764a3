// Rows of the treatment scene: every patient idle, a tool dragged and a tool at work, the
// vision test, the four make-up pickers and the scene's dialogs.

#include <memory>
#include <string>

#include "bench/frames/FrameRow.h"
#include "bench/frames/Rig.h"
#include "engine/app/Application.h"
#include "engine/ui/Widget.h"
#include "game/frame/BaseNode.h"
#include "game/makeup/UISelMakeup.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"
#include "game/treatment/UIHuli.h"
#include "game/treatment/UIShaJun.h"
#include "game/treatment/UIXunWen.h"

namespace frames {
namespace {

// The scene of the last enter and the trial lens held in it; rows read them as they step.
UIEyes* g_scene = nullptr;
// Set once when the lens is picked up and not changed as it moves, so every later position is an
// offset from the same start.
eng::Vec2 g_lens;

// Overwrites g_scene even when opening fails, leaving it null, so callers must stop on false
// before using it. The pointer owns nothing and holds only while that scene lives.
bool treat(eng::Application& app, int patient, int variant) {
    g_scene = openTreatment(app, patient, variant);
    return g_scene != nullptr;
}

void patientRows(std::vector<Row>& rows, int patient) {
    // The rows are given a plain pointer into these strings, so they must outlive this call. One
    // slot per patient keeps a new label from disturbing those already handed out.
    static std::string labels[EyesData::kRoleCount];
    labels[patient] = std::string("treatment ") + EyesData::kRoleNames[patient];
    const char* screen = labels[patient].c_str();
    // Shared by the three functions of the dragging row: the first fills it in when the row
    // starts, long after the others were made. A captured copy would still hold the initial point.
    auto from = std::make_shared<eng::Vec2>();
    rows.push_back({screen, "idle", [patient](eng::Application& app) { return treat(app, patient, 0); }});
    rows.push_back({screen, "tool dragged",
                    [patient, from](eng::Application& app) {
                        if (!treat(app, patient, 0)) return false;
                        eng::Node* tool = firstTool(g_scene);
                        if (!tool) return false;
                        *from = tool->getWorldPosition();
                        // The touch is left open, so the moves that follow drag the tool until the
                        // row's end cancels it.
                        touch(eng::EventTouch::Phase::BEGAN, *from);
                        return true;
                    },
                    [from](int i) {
                        // The path repeats: x runs from 0 to 178 and wraps after 90 frames, y from
                        // 0 to 478 and wraps after 240. Frame 100 is at 20 to the right and 200 up
                        // from the start.
                        touch(eng::EventTouch::Phase::MOVED, *from + eng::Vec2{static_cast<float>(i % 90) * 2, 2.0f * (i % 240)});
                    },
                    0, [from](eng::Application&) { touch(eng::EventTouch::Phase::CANCELLED, *from); }});
    // Dropped on its target: the tool's animation, its sound, the cure particles.
    rows.push_back({screen, "tool working",
                    [patient](eng::Application& app) {
                        if (!treat(app, patient, 0)) return false;
                        eng::Node* tool = firstTool(g_scene);
                        if (!tool) return false;
                        touch(eng::EventTouch::Phase::BEGAN, tool->getWorldPosition());
                        // The target is read once the tool is held, and the same point serves the
                        // move and the drop.
                        eng::Vec2 target = g_scene->getTargetWorldPos();
                        touch(eng::EventTouch::Phase::MOVED, target);
                        touch(eng::EventTouch::Phase::ENDED, target);
                        return g_scene->getTarget() != nullptr;
                    },
                    {}, 120});
}

// Role1Girl's third bar: the test frame on its second page; the tray comes after a while.
bool visionTest(eng::Application& app) {
    // Variants count from 0, so 2 is the third bar.
    if (!treat(app, 0, 2) || !g_scene->getPropPanel()) return false;
    eng::Node* test = g_scene->getPropPanel()->getChildByName("dj_pgj");
    if (!test) return false;
    // Pages count from 0 too. The second of stepping lets the bar move before the test frame's
    // position is read for the touch; a position read earlier could be off.
    g_scene->setPropBarPos(1);
    step(app, 1);
    eng::Node* hit = g_scene->getRoleLayout() ? g_scene->getRoleLayout()->findWithByName("Panel_Eyes_Hit") : nullptr;
    if (!hit) return false;
    eng::Vec2 eyes = hit->getWorldPosition();
    touch(eng::EventTouch::Phase::BEGAN, test->getWorldPosition());
    touch(eng::EventTouch::Phase::MOVED, eyes);
    touch(eng::EventTouch::Phase::ENDED, eyes);
    // Waits for the tray to stand at exactly 180, for at most 1200 steps, or 20 s of game time.
    // Running out of steps is not itself a failure: the next line decides by the tray and its
    // lenses.
    for (int i = 0; i < 60 * 20 && !(g_scene->getSubBar() && g_scene->getSubBar()->getPositionY() == 180); ++i) app.step(kDt);
    if (!g_scene->getSubBar() || g_scene->getTrialLenses().empty()) return false;
    g_lens = g_scene->getTrialLenses().front()->getWorldPosition();
    // Held from here on; the row's moves drag the lens and its last function cancels the touch.
    touch(eng::EventTouch::Phase::BEGAN, g_lens);
    return true;
}

using PickerOpener = void (UIEyes::*)(eng::Vec2);

// Takes the opening method as a member pointer, so one builder serves all four pickers. The method
// is called on g_scene, which treat has just renewed.
Row pickerRow(const char* screen, PickerOpener open) {
    return {screen, "fly-in over the patient",
            [open](eng::Application& app) {
                if (!treat(app, 0, 0)) return false;
                (g_scene->*open)({320, 700});
                return g_scene->getOpenPicker() != nullptr;
            },
            {}, 90,
            [](eng::Application& app) {
                // The picker may be gone by now, hence the test. The back key closes it, and a
                // further second of steps lets that play out.
                if (UISelMakeup* picker = g_scene->getOpenPicker()) picker->backKeyPressed();
                step(app, 1);
            }};
}

// Calls the dialog's handler directly with each panel instead of sending touches to a position, so
// the germs' movement cannot make a hit miss. Panels are numbered from 1, and one that is not
// found is skipped. The dialog must not be null.
void killGerms(UIShaJun* dialog) {
    for (int n = 1; n <= UIShaJun::kGerms; ++n) {
        eng::Node* panel = dialog->getLayout()->findWithByName("Panel_XJ_" + std::to_string(n));
        if (panel) dialog->onTouchEvent(panel, panel->getName(), BaseLayer::TouchType::ENDED);
    }
}

// True means a UIShaJun is in the running scene, which is what lets the caller pass the result of
// find to killGerms unchecked.
bool openGerms(eng::Application& app) {
    if (!treat(app, 0, 1)) return false;
    g_scene->openSterilisationDialog();
    step(app, 1);
    return find<UIShaJun>() != nullptr;
}

}  // namespace

std::vector<Row> treatmentRows() {
    std::vector<Row> rows;
    for (int patient = 0; patient < EyesData::kRoleCount; ++patient) patientRows(rows, patient);
    rows.push_back({"vision test", "trial lens dragged over the chart", visionTest,
                    [](int i) {
                        // Same scheme as the tool drag, with wraps at 200 and 300: frame 250 puts
                        // the lens 50 across and 250 up from where it was picked up.
                        touch(eng::EventTouch::Phase::MOVED,
                              g_lens + eng::Vec2{static_cast<float>(i % 200), static_cast<float>(i % 300)});
                    },
                    0, [](eng::Application&) { touch(eng::EventTouch::Phase::CANCELLED, g_lens); }});
    rows.push_back(pickerRow("picker glasses", &UIEyes::createSelYanJingDialog));
    rows.push_back(pickerRow("picker coloured lenses", &UIEyes::createSelMeiTongDialog));
    rows.push_back(pickerRow("picker eye shadow", &UIEyes::createSelYanYingDialog));
    rows.push_back(pickerRow("picker false lashes", &UIEyes::createSelJiaJieMaoDialog));
    rows.push_back({"sterilisation dialog", "five germs moving", openGerms});
    rows.push_back({"sterilisation dialog", "splats fading, win sparkle",
                    [](eng::Application& app) {
                        if (!openGerms(app)) return false;
                        killGerms(find<UIShaJun>());
                        return true;
                    },
                    {}, 240});
    rows.push_back({"care checklist", "entries popping in",
                    [](eng::Application& app) {
                        if (!treat(app, 0, 0)) return false;
                        // A cast of null gives null, so the one test below covers both a missing
                        // button and a node that is no widget.
                        auto* button = dynamic_cast<eng::ui::Widget*>(named("Button_Huli"));
                        if (!button) return false;
                        g_scene->openCareChecklist(button);
                        return find<UIHuli>() != nullptr;
                    },
                    {}, 90});
    rows.push_back({"tool unlock dialog", "fly-in out of the tool",
                    [](eng::Application& app) {
                        if (!treat(app, 0, 0)) return false;
                        // firstTool may return null, which the cast passes on to the test below.
                        auto* icon = dynamic_cast<eng::ui::Widget*>(firstTool(g_scene));
                        if (!icon) return false;
                        g_scene->openUnlockDialog(icon);
                        return find<UIXunWen>() != nullptr;
                    },
                    {}, 90});
    return rows;
}

}  // namespace frames
