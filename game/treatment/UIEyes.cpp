/*
 * Runs the treatment scene for one patient and passes control between its parts. Opening loads the
 * patient layout first, then the tool bar and the menu, and lets the face look up its nodes last.
 * A touch moves the eyes first and then goes by name to a tool or a button. checkGameOver either
 * prompts for the next undone tool or, once none is left, opens the result a single time. Dialogs
 * become children of the scene; the unlock and sterilisation dialogs report back through callbacks
 * set here.
 */
#include "game/treatment/UIEyes.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutLoader.h"
#include "game/frame/GameManager.h"
#include "game/frame/HostCalls.h"
#include "game/frame/ScreenFactory.h"
#include "game/result/UIResult.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"
#include "game/services/ToolHelper.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIHuli.h"
#include "game/treatment/UIShaJun.h"
#include "game/treatment/UIXunWen.h"

namespace {
constexpr const char* kMenuLayout = "UIFile/UIMenu.csb";
constexpr const char* kResultParticle = "Particle/Start1.plist";
// One above the menu at 10, so a dialog covers the home and care buttons.
constexpr int kDialogZ = 11;
// Kept outside the scene so that it can be set before a scene exists.
int gNextVariant = -1;

ENG_ASSET_FILES(kEyesFiles, kMenuLayout, kResultParticle);
ENG_ASSET_NODES(kMenuNodes, kMenuLayout, "Button_Home", "Button_Huli");
// The patient layouts share one list of node names, because the scene looks up the same names
// whichever patient is loaded.
#define PATIENT_NODES(id, layout)                                                                               \
    ENG_ASSET_NODES(id, layout, "role_eyes", "eyeball_left", "eyeball_right", "role_eyes_open", "Eyes_Blink", \
                    "Panel_Eyes_Hit", "Panel_Tishi", "Prop_Bar", "Button_Left", "Button_Right", "obj_tishi")
PATIENT_NODES(kRole1GirlNodes, "UIFile/UIRole1Girl.csb");
PATIENT_NODES(kRole2PrimitiveNodes, "UIFile/UIRole2Primitive.csb");
PATIENT_NODES(kRole3SorNodes, "UIFile/UIRole3Sor.csb");
PATIENT_NODES(kRole4TeacherNodes, "UIFile/UIRole4Teacher.csb");
PATIENT_NODES(kRole5AtdNodes, "UIFile/UIRole5Atd.csb");
PATIENT_NODES(kRole6AlienNodes, "UIFile/UIRole6Alien.csb");
#undef PATIENT_NODES


// The pattern must hold exactly one %s: "UIFile/UI%s.csb" with "Role1Girl" gives
// "UIFile/UIRole1Girl.csb". A result longer than 159 characters is cut.
std::string rolePattern(const char* pattern, const std::string& role) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern, role.c_str());
    return buf;
}
}  // namespace

void UIEyes::setNextVariant(int variant) { gNextVariant = variant; }

// Reading resets the request to -1, so a chosen variant applies to one scene and the next is
// random again.
int UIEyes::takeNextVariant() {
    int variant = gNextVariant;
    gNextVariant = -1;
    return variant;
}

void UIEyes::onCreate(void*) {
    // This has to come first: findInRole gives null until the patient layout is set.
    initLayer();
    toolBar_.load(takeNextVariant());
    initMenu();
    toolBar_.addTools();
    toolBar_.makeHintPanel();
    toolBar_.stopPulses();
    toolBar_.pulseNextTool();
    toolBar_.showPage(-1);
    face_.findParts();
    face_.normal();
    // The back key returns to the selection at once: its pictures decode while the scene plays.
    preloadScreen(EXECUTE_SELROLE);
    if (HostCalls* app = HostCalls::getInstance()) {
        app->setAdPos(0);
        app->setAdView(true, this);
    }
}

// Null means either that the layout did not load or that it has no such node, so callers must test
// the result.
eng::Node* UIEyes::findInRole(const char* name) const {
    return roleLayout_ ? roleLayout_->findWithByName(name) : nullptr;
}

void UIEyes::logMissing(const char* layout, const char* name) const {
    eng::log("UIEyes: %s has no node '%s'", layout, name);
}

void UIEyes::initLayer() {
    std::string path = rolePattern("UIFile/UI%s.csb", EyesData::getInstance()->getRoleResPath());
    roleLayout_ = LoadUIFile(path, true);
    if (!roleLayout_) return;
    addChild(roleLayout_, 0);
    eng::ui::ActionTimeline* timeline = eng::ui::LayoutLoader::createTimeline(path);
    if (!timeline) return;
    // The face gets the same timeline that runs on the layout, so what it plays there moves the
    // patient's nodes.
    face_.setTimeline(timeline);
    roleLayout_->runAction(timeline);
}

void UIEyes::initMenu() {
    menuLayout_ = LoadUIFile(kMenuLayout, true);
    // At 10 the menu stays above the patient and the result, which are both added at 0. That is
    // why the home button has to slide away for a photo.
    if (menuLayout_) addChild(menuLayout_, 10);
}

eng::Vec2 UIEyes::eyesWorldPos() const {
    eng::Node* hit = findInRole("Panel_Eyes_Hit");
    return hit ? hit->getWorldPosition() : eng::Vec2{320, 700};
}

void UIEyes::backKeyPressed() { GameManager::getInstance()->execute(EXECUTE_SELROLE); }

void UIEyes::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(sender);
    if (!widget) return;
    switch (type) {
        case TouchType::BEGAN: face_.followFinger(widget->getTouchBeganPosition()); break;
        case TouchType::MOVED: face_.followFinger(widget->getTouchMovePosition()); break;
        case TouchType::CANCELED: face_.followFinger(widget->getTouchEndPosition()); break;
        case TouchType::ENDED: face_.eyeballsHome(); break;
    }
    // True only when the name starts with "dj_"; such names are tools and need each touch phase,
    // while the buttons below act on release alone.
    if (name.rfind("dj_", 0) == 0) {
        // A locked tool opens its dialog on the first contact and swallows the later phases, so
        // the bar never sees a drag of it begin.
        if (toolBar_.isLocked(widget)) {
            if (type == TouchType::BEGAN) openUnlockDialog(widget);
            return;
        }
        toolBar_.onToolTouch(sender, type);
        return;
    }
    if (type != TouchType::ENDED) return;
    if (name == "Button_Left") toolBar_.onPageButton(widget, 0);
    else if (name == "Button_Right") toolBar_.onPageButton(widget, 1);
    else if (name == "Button_Home" || name == "Button_Huli") onMenuButton(widget, name);
}

// The button is switched off while its squash plays, so a second press cannot start the action
// again. The care button is switched on again just before its checklist opens; home stays off
// because the scene is being left.
void UIEyes::onMenuButton(eng::ui::Widget* button, const std::string& name) {
    eng::WeakPtr<eng::ui::Widget> weak(button);
    eng::FiniteTimeAction* after = nullptr;
    if (name == "Button_Home") {
        preloadScreen(EXECUTE_HEAD);  // decodes during the button's squash
        after = eng::CallFunc::create([] {
            GameManager::getInstance()->execute(EXECUTE_HEAD);
            if (HostCalls* app = HostCalls::getInstance()) app->showInterAD();
        });
    } else {
        TRMusicPlay::playButtonClickSound();
        after = eng::CallFunc::create([this, weak] {
            if (eng::ui::Widget* b = weak.get()) {
                b->setTouchEnabled(true);
                openCareChecklist(b);
            }
        });
    }
    button->stopAllActions();
    button->setTouchEnabled(false);
    button->runAction(eng::Sequence::create({PlumeHelper::createRebound2Animate(), after}));
}

void UIEyes::openCareChecklist(eng::ui::Widget* button) {
    UIHuli* checklist = UIHuli::create();
    if (!checklist) return;
    // The list is handed over by value, so the ticks show the state at opening. It must be filled
    // before the first removal of its entry template, which initData does itself.
    checklist->initData(toolBar_.tools());
    checklist->createInAnimate(button->getWorldPosition());
    addChild(checklist, kDialogZ);
}

void UIEyes::photoCallBackFunc(bool takingPhoto) {
    eng::Node* home = menuLayout_ ? menuLayout_->findWithByName("Button_Home") : nullptr;
    if (!home) return;
    // Stored on the first call only: a later call may come in the middle of a slide, when the
    // current x is not the resting place.
    if (homeRestX_ < 0) homeRestX_ = home->getPositionX();
    // The button stands a little in from the edge: it leaves by its right edge plus a margin,
    // so no strip of it is left in the photo. Only x moves; y keeps what the layout gave it.
    float rightOfAnchor = home->getBoundingBox().getMaxX() - home->getPositionX();
    // With the button at x 60 and its right edge at 110, rightOfAnchor is 50 and the target is
    // -60, which puts the right edge at -10.
    float x = takingPhoto ? -rightOfAnchor - 10 : homeRestX_;
    home->stopAllActions();
    // The distance is measured from where the button stands now, so a slide that was cut short
    // still ends on target: from 20 back to 60 it moves by 40.
    home->runAction(eng::EaseSineOut::create(eng::MoveBy::create(0.5f, {x - home->getPositionX(), 0})));
}

void UIEyes::checkGameOver() {
    if (resultShown_) return;
    preloadResultWhenNear();
    toolBar_.stopPulses();
    // The first undone tool ends the check with a prompt; the result follows only when the loop
    // finds none.
    for (const auto& tool : toolBar_.tools()) {
        if (tool.done) continue;
        toolBar_.pulseNextTool();
        toolBar_.blinkPageButtonWhenPageDone();
        return;
    }
    createResult();
}

// With one tool left the result is seconds away: its pictures decode while that tool works.
void UIEyes::preloadResultWhenNear() {
    const auto& tools = toolBar_.tools();
    auto undone = std::count_if(tools.begin(), tools.end(), [](const T_NowPropStutas& tool) { return !tool.done; });
    // One or none undone passes, so the preload still starts if the last two tools finish between
    // two checks.
    if (resultPreloaded_ || undone > 1) return;
    resultPreloaded_ = true;
    UIResult::preloadResources();
}

void UIEyes::createResult() {
    // Set before anything opens, so a checkGameOver that arrives meanwhile returns at once. The
    // test is made there, not here.
    resultShown_ = true;
    if (eng::Node* bar = findInRole("Prop_Bar")) bar->setVisible(false);
    if (eng::Node* huli = menuLayout_ ? menuLayout_->findWithByName("Button_Huli") : nullptr) huli->setVisible(false);
    // The stage is marked before the result opens, so it does not depend on that screen being
    // created.
    TRUserData::setGameStageStutas("ColumnName_Stage%d", EyesData::getInstance()->getRoleResIndex(), true);
    openResultScreen();
    TRMusicPlay::playGameOverSound();
    eng::Node* eyes = getEyesNode();
    if (eyes && roleLayout_) {
        if (auto* particle = eng::ParticleSystemQuad::create(kResultParticle)) {
            particle->setRandomSeed(ToolHelper::getRandom_int(0, 0x7fffffff));
            // The eyes' position is in their parent's space, while the particle hangs on the
            // patient layout; going through world space puts it on the eyes whatever lies between
            // the two.
            particle->setPosition(roleLayout_->convertToNodeSpace(eyes->getParent()->convertToWorldSpace(eyes->getPosition())));
            roleLayout_->addChild(particle, 10);
        }
    }
    face_.smile();
}

void UIEyes::openResultScreen() {
    UIResult* result = UIResult::create(nullptr);
    if (!result) return;
    // The result says whether its bar is shown; home leaves the picture while it is not.
    result->addCallBackFuncToPhoto([this](bool barShown) { photoCallBackFunc(!barShown); });
    addChild(result, 0);
}

void UIEyes::openUnlockDialog(eng::ui::Widget* icon) {
    UIXunWen* dialog = UIXunWen::create(nullptr);
    if (!dialog) return;
    // Won in the arcade: the tool is free for this visit only.
    dialog->createInAnimate(icon, [this](eng::ui::Widget* tool, bool won) {
        // The sound plays only if the bar really unlocked the tool; a lost game or a null tool
        // changes nothing.
        if (tool && won && toolBar_.unlock(tool)) TRMusicPlay::playEffect2Sound();
    });
    addChild(dialog);
}

void UIEyes::openSterilisationDialog() {
    UIShaJun* dialog = UIShaJun::create();
    if (!dialog || !dialog->getLayout()) {
        // Without its layout nobody could close it: the germs stay and the tool comes home.
        eng::log("sterilisation dialog cannot open");
        return shaJunCallBack(false);
    }
    // This must follow create, because UIShaJun::onCreate clears the callback.
    dialog->addSelCallBack([this](bool ok) { shaJunCallBack(ok); });
    addChild(dialog, kDialogZ);
}
