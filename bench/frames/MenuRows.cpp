// Rows of the logo, the title with its dialogs, the selection and the gem pop-up.

#include "bench/frames/FrameRow.h"
#include "bench/frames/Rig.h"
#include "engine/app/Application.h"
#include "game/frame/GameManager.h"
#include "game/frame/UIReward.h"
#include "game/host/ParentalGate.h"
#include "game/kit/UIPromote.h"
#include "game/screens/UISelRole.h"

namespace frames {
namespace {

// openScreen steps the game past the entrance, three seconds for screens other than the logo, so a
// row begun here shows the settled screen. False means the manager has no current screen.
bool showScreen(eng::Application& app, int screen) {
    openScreen(app, screen);
    return GameManager::getInstance()->getCurrentScreen() != nullptr;
}

// The screen just asked for, its entrance still to come.
bool freshScreen(eng::Application& app, int screen) {
    // execute is called directly because openScreen would also step the entrance away. One step of
    // 1/60 s is run, and the rest of the entrance is left for the row.
    GameManager::getInstance()->execute(screen);
    app.step(kDt);
    return GameManager::getInstance()->getCurrentScreen() != nullptr;
}

}  // namespace

std::vector<Row> menuRows() {
    return {
        {"logo", "playing (4 s)", [](eng::Application& app) { return freshScreen(app, EXECUTE_LOGO); }, {}, 240},
        {"title", "fly-in", [](eng::Application& app) { return freshScreen(app, EXECUTE_HEAD); }, {}, 90},
        {"title", "steady, idle animations", [](eng::Application& app) { return showScreen(app, EXECUTE_HEAD); }},
        {"selection", "steady", [](eng::Application& app) { return showScreen(app, EXECUTE_SELROLE); }},
        {"selection", "notice in, treatment decoding",
         [](eng::Application& app) {
             if (!showScreen(app, EXECUTE_SELROLE)) return false;
             // named gives null when no visible node has that name, and tap ignores null, so the
             // return value alone reports a missing head.
             eng::Node* head = named("Img_Head_1");
             tap(head);
             return head != nullptr;
         },
         {}, 150},
        {"gem pop-up", "rising over the title",
         [](eng::Application& app) {
             // With a UIReward already in the running scene the title is not opened again, as the
             // first test cuts the second short.
             if (!find<UIReward>() && !showScreen(app, EXECUTE_HEAD)) return false;
             UIReward* reward = UIReward::create(nullptr);
             if (!reward) return false;
             eng::Size visible = eng::Director::getInstance()->getVisibleSize();
             reward->showPaid(3, {visible.width / 2, visible.height / 2});
             // The pop-up hangs on the running scene itself, not on the title screen, so its depth
             // is counted among the scene's own children.
             eng::Director::getInstance()->getRunningScene()->addChild(reward, UIReward::kRunningSceneZ);
             return true;
         },
         {}, 170},
        {"grown-ups' gate", "green button held",
         [](eng::Application& app) {
             showScreen(app, EXECUTE_HEAD);
             ParentalGate::show("https://example.org/more", 2.0f, 100000, [](bool) {});
             app.step(kDt);
             eng::Node* hold = named(ParentalGate::kHoldName);
             // No ENDED follows, so the button stays held until the row's last function cancels
             // the touch.
             if (hold) touch(eng::EventTouch::Phase::BEGAN, hold->getWorldPosition());
             return hold != nullptr;
         },
         {}, 110,
         [](eng::Application& app) {
             // The button is looked up anew, since the gate may have gone while the row ran. The
             // touch is cancelled before close, while its button still exists.
             if (eng::Node* hold = named(ParentalGate::kHoldName))
                 touch(eng::EventTouch::Phase::CANCELLED, hold->getWorldPosition());
             ParentalGate::close();
             app.step(kDt);
         }},
        {"free-gems dialog", "fly-in over the title",
         [](eng::Application& app) {
             if (!showScreen(app, EXECUTE_HEAD)) return false;
             eng::Node* free = named("Button_Free");
             // A missing button needs no check here: the tap does nothing and the search for
             // UIPromote then decides.
             tap(free);
             step(app, 0.65f);  // the button's squash, then the dialog
             return find<UIPromote>() != nullptr;
         },
         {}, 90},
    };
}

}  // namespace frames
