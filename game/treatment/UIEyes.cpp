#include "game/treatment/UIEyes.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/NodeCloner.h"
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

namespace {
constexpr const char* kMenuLayout = "UIFile/UIMenu.csb";
constexpr const char* kResultParticle = "Particle/Start1.plist";
constexpr int kDialogZ = 11;
int gNextVariant = -1;

ENG_ASSET_FILES(kEyesFiles, kMenuLayout, kResultParticle);
ENG_ASSET_NODES(kMenuNodes, kMenuLayout, "Button_Home", "Button_Huli");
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


std::string rolePattern(const char* pattern, const std::string& role) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern, role.c_str());
    return buf;
}
}  // namespace

void UIEyes::setNextVariant(int variant) { gNextVariant = variant; }

int UIEyes::takeNextVariant() {
    int variant = gNextVariant;
    gNextVariant = -1;
    return variant;
}

void UIEyes::onCreate(void*) {
    resetState();
    fillDiseaseHandlers();
    initLayer();
    initProp();
    initMenu();
    initEyes();
    initTiShiPanel();
    clearPropPromptAniate();
    createPropPromptAniate();
    setPropBarPos(-1);
    initEyeBallPos();
    createRoleNormalAnimate();
    // The back key returns to the selection at once: its pictures decode while the scene plays.
    preloadScreen(EXECUTE_SELROLE);
    if (HostCalls* app = HostCalls::getInstance()) {
        app->setAdPos(0);
        app->setAdView(true, this);
    }
}

void UIEyes::resetState() {
    roleLayout_ = menuLayout_ = propLayout_ = nullptr;
    roleTimeline_ = nullptr;
    tishiPanel_ = propPanel_ = nullptr;
    dragged_ = nullptr;
    source_.reset();
    target_.reset();
    currentPage_ = previousPage_ = -1;
    eyeShadowColour_ = -1;
    eyeShadowStep_ = 0;
    emotion_ = IDLE;
    eyesStretched_ = fearLock_ = resultShown_ = resultPreloaded_ = lensesIn_ = promptsSuppressed_ = false;
    propTouchEnabled_ = true;
    tools_.clear();
    hitAreas_.clear();
    diseaseNodes_.clear();
    germNode_.reset();
    germId_ = -1;
    plateNode_ = nullptr;
    currentPropId_ = -1;
    propAnimation_ = nullptr;
    propTimeline_ = nullptr;
    helpPicture_ = nullptr;
    otherShadowSpot_.reset();
    shadowSprites_.clear();
    openPicker_ = eng::WeakPtr<UISelMakeup>();
    glasses_.reset();
    glassesRest_ = {0, 0};
    lensLeft_.reset();
    lensRight_.reset();
    lashLeft_.reset();
    lashRight_.reset();
    subBar_.reset();
    trialLenses_.clear();
    pickedLens_.reset();
    lensCopy_.reset();
    chart_.reset();
    fittedLenses_[0].reset();
    fittedLenses_[1].reset();
    currentLens_ = -1;
    eyesTested_ = 0;
    fitting_ = visionTestComplete_ = false;
}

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
    roleTimeline_ = eng::ui::LayoutLoader::createTimeline(path);
    if (!roleTimeline_) return;
    roleTimeline_->setLastFrameCallFunc([this] { onEmotionAnimatePlayDone(); });
    roleLayout_->runAction(roleTimeline_);
}

void UIEyes::initMenu() {
    menuLayout_ = LoadUIFile(kMenuLayout, true);
    if (menuLayout_) addChild(menuLayout_, 10);
}

void UIEyes::initTiShiPanel() {
    eng::Node* panel = findInRole("Panel_Tishi");
    if (!panel) {
        logMissing("the patient layout", "Panel_Tishi");
        tishiPanel_ = eng::Node::create();
        addChild(tishiPanel_, 0);
        return;
    }
    eng::Node* copy = eng::ui::cloneNode(panel);
    copy->setPosition(panel->getParent()->convertToWorldSpace(panel->getPosition()));
    addChild(copy, 0);
    panel->removeFromParent();
    tishiPanel_ = copy;
}

eng::Node* UIEyes::getEyesNode() { return findInRole("role_eyes"); }

void UIEyes::backKeyPressed() { GameManager::getInstance()->execute(EXECUTE_SELROLE); }

void UIEyes::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(sender);
    if (!widget) return;
    switch (type) {
        case TouchType::BEGAN: updateEyeBallMovePos(widget->getTouchBeganPosition()); break;
        case TouchType::MOVED: updateEyeBallMovePos(widget->getTouchMovePosition()); break;
        case TouchType::CANCELED: updateEyeBallMovePos(widget->getTouchEndPosition()); break;
        case TouchType::ENDED: resetEyeBallPos(); break;
    }
    if (name.rfind("dj_", 0) == 0) {
        if (isLocked(widget)) {
            if (type == TouchType::BEGAN) openUnlockDialog(widget);
            return;
        }
        onTouchProp(sender, name, type);
        return;
    }
    if (type != TouchType::ENDED) return;
    if (name == "Button_Left") onPageButton(widget, 0);
    else if (name == "Button_Right") onPageButton(widget, 1);
    else if (name == "Button_Home" || name == "Button_Huli") onMenuButton(widget, name);
}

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
    checklist->initData(tools_);
    checklist->createInAnimate(button->getWorldPosition());
    addChild(checklist, kDialogZ);
}

void UIEyes::photoCallBackFunc(bool takingPhoto) {
    eng::Node* home = menuLayout_ ? menuLayout_->findWithByName("Button_Home") : nullptr;
    if (!home) return;
    if (homeRestX_ < 0) homeRestX_ = home->getPositionX();
    // The button stands a little in from the edge: it leaves by its right edge plus a margin,
    // so no strip of it is left in the photo. Only x moves; y keeps what the layout gave it.
    float rightOfAnchor = home->getBoundingBox().getMaxX() - home->getPositionX();
    float x = takingPhoto ? -rightOfAnchor - 10 : homeRestX_;
    home->stopAllActions();
    home->runAction(eng::EaseSineOut::create(eng::MoveBy::create(0.5f, {x - home->getPositionX(), 0})));
}

void UIEyes::checkGameOver() {
    if (resultShown_) return;
    preloadResultWhenNear();
    clearPropPromptAniate();
    for (const auto& tool : tools_) {
        if (tool.done) continue;
        createPropPromptAniate();
        createPageButtonPromptAnimate();
        return;
    }
    createResult();
}

// With one tool left the result is seconds away: its pictures decode while that tool works.
void UIEyes::preloadResultWhenNear() {
    auto undone = std::count_if(tools_.begin(), tools_.end(), [](const T_NowPropStutas& tool) { return !tool.done; });
    if (resultPreloaded_ || undone > 1) return;
    resultPreloaded_ = true;
    UIResult::preloadResources();
}

void UIEyes::createResult() {
    resultShown_ = true;
    if (eng::Node* bar = findInRole("Prop_Bar")) bar->setVisible(false);
    if (eng::Node* huli = menuLayout_ ? menuLayout_->findWithByName("Button_Huli") : nullptr) huli->setVisible(false);
    TRUserData::setGameStageStutas("ColumnName_Stage%d", EyesData::getInstance()->getRoleResIndex(), true);
    openResultScreen();
    TRMusicPlay::playGameOverSound();
    eng::Node* eyes = getEyesNode();
    if (eyes && roleLayout_) {
        if (auto* particle = eng::ParticleSystemQuad::create(kResultParticle)) {
            particle->setRandomSeed(ToolHelper::getRandom_int(0, 0x7fffffff));
            particle->setPosition(roleLayout_->convertToNodeSpace(eyes->getParent()->convertToWorldSpace(eyes->getPosition())));
            roleLayout_->addChild(particle, 10);
        }
    }
    createRoleSmileAnimate();
}

void UIEyes::openResultScreen() {
    UIResult* result = UIResult::create(nullptr);
    if (!result) return;
    // The result says whether its bar is shown; home leaves the picture while it is not.
    result->addCallBackFuncToPhoto([this](bool barShown) { photoCallBackFunc(!barShown); });
    addChild(result, 0);
}
