/*
 * Builds the patient selection from stored progress and turns taps into a visit, a purchase, the
 * arcade or the way back to the title. onCreate loads the layout, then paints the gold and the
 * stages. Taps go through onTouchEvent, which busy_ closes while a choice is being carried out. A
 * chosen patient's index goes into EyesData before the preload and the notice read it back, and
 * the notice's action sequence then opens the treatment.
 */
#include "game/screens/UISelRole.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "game/frame/BaseNode.h"
#include "game/frame/GameManager.h"
#include "game/frame/HostCalls.h"
#include "game/frame/ScreenFront.h"
#include "game/frame/UIReward.h"
#include "game/screens/ArcadeOpener.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"
#include "game/services/ToolHelper.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
// The last number is also the patient sold for gold. The asset ranges below spell out their own 6,
// and numberAfter reads a single digit, so a change here has to be carried to both.
constexpr int kPatients = 6;
constexpr const char* kParticle = "Particle/Start2.plist";
constexpr const char* kNoticeFont = "font/fnt_mirabel1.fnt";

constexpr const char* kSheet = "ImgRes/SelectRole.plist";
ENG_ASSET_FILES(kSelectFiles, UISelRole::kLayout, kParticle, kNoticeFont, kSheet);
ENG_ASSET_NODE_RANGE(kHeadNodes, UISelRole::kLayout, "Img_Head_%d", 1, 6);
ENG_ASSET_NODE_RANGE(kStageNodes, UISelRole::kLayout, "Img_Stage_%d", 1, 6);
ENG_ASSET_NODES(kSelectNodes, UISelRole::kLayout, "Number", "Panel_Lock", "Panel_Notice", "Sprite_RoleKuang", "Img_Role",
                "Text_Gold", "Sprite_Mini", "Button_Home", "Button_Mini");
ENG_ASSET_FRAME_RANGE(kHeadFrames, kSheet, "select_rw_%d.png", 1, 6);
ENG_ASSET_FRAME_RANGE(kLockedHeadFrames, kSheet, "select_rw_%d_1.png", 1, 6);
ENG_ASSET_FRAME_RANGE(kStageFrames, kSheet, "select_gk_%d.png", 1, 2);
ENG_ASSET_FRAME_RANGE(kNoticeFrames, kSheet, "role_%d.png", 1, 6);

// The pattern must take exactly one int: "role_%d.png" with 3 gives "role_3.png". A result longer
// than 63 characters is cut off.
std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// The frame is looked up by its name in a sprite sheet, not as a file. A null node or one that is
// no ImageView is passed over, so callers hand in lookups unchecked.
void setImage(eng::Node* node, const std::string& frame) {
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(node)) image->loadTexture(frame, eng::ui::Widget::TextureResType::PLIST);
}

void setTouchable(eng::Node* node, bool touchable) {
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node)) widget->setTouchEnabled(touchable);
}

// Shrinks the head to 0.8 and back without end. Each half takes 0.05 s longer per number, 1.0 s
// for head 1 and 1.25 s for head 6, so the heads drift out of step instead of pulsing together.
void breathe(eng::Node* head, int number) {
    if (!head) return;
    float half = 1.0f + 0.05f * static_cast<float>(number - 1);
    head->stopAllActions();
    head->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(half, 0.8f), eng::ScaleTo::create(half, 1.0f)})));
}
}  // namespace

// Stage flags are stored from 0, so patient n is read at n - 1: with flags 0 and 1 set and flag 2
// clear, the answer is 3.
int UISelRole::currentPatientNumber() {
    for (int n = 1; n <= kPatients; ++n)
        if (!TRUserData::getGameStageStutas("ColumnName_Stage%d", n - 1, false)) return n;
    return 0;
}

namespace {
// The sheet depends on the language: "Chinese" gives "ImgRes/Chinese_Head.plist". The preload and
// onCreate both build the path here, so they name the same file.
std::string headSheet() { return "ImgRes/" + LocaLanguage::getInstance()->getLanguageType() + "_Head.plist"; }
}  // namespace

void UISelRole::preloadResources() {
    eng::SpriteFrameCache::getInstance()->preloadSpriteFramesWithFile(headSheet());
    eng::ui::LayoutLoader::preloadResources(kLayout);
}

// The head sheet is added to the cache before the layout is built and images are set by frame
// name. initLayer has to run before the two updates, which return at once while layout_ is null.
void UISelRole::onCreate(void*) {
    busy_ = false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(headSheet());
    preloadArcadeFromMenu();
    initLayer();
    updateGold();
    updateStageButtonStutas();
    if (HostCalls* app = HostCalls::getInstance()) app->setAdView(false, this);
}

void UISelRole::initLayer() {
    layout_ = LoadUIFile(kLayout, true);
    if (!layout_) return;
    addChild(layout_);
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // Parks the notice frame at the top of the visible area; updateRoleNotice later moves it down
    // from there.
    if (eng::Node* frame = layout_->findWithByName("Sprite_RoleKuang")) frame->setPosition(frame->getPositionX(), visible.height);
    if (TRUserData::getUFOLockStutas(TRUserData::kUFO, false))
        if (eng::Node* lock = layout_->findWithByName("Panel_Lock")) lock->setVisible(false);
    bool chinese = LocaLanguage::getInstance()->getLanguageType() == "Chinese";
    if (auto* mini = layout_->findWithByName<eng::Sprite>("Sprite_Mini"))
        mini->setSpriteFrame(chinese ? "pt_an_mini_cn.png" : "pt_an_mini_en.png");
}

void UISelRole::updateGold() {
    if (!layout_) return;
    if (auto* text = layout_->findWithByName<eng::ui::LabelWidget>("Text_Gold"))
        text->setString(std::to_string(TRUserData::getPlayerGoldValue(TRUserData::kGold, 0)));
}

// Walks the patients in order and opens every treated one plus the first untreated one. With 1, 2
// and 4 treated, 3 becomes the current patient, 4 stays open, and 5 and 6 are locked. Each run
// adds a new marker to the current stage, so it belongs to a freshly loaded layout.
void UISelRole::updateStageButtonStutas() {
    if (!layout_) return;
    bool currentFound = false;
    for (int n = 1; n <= kPatients; ++n) {
        eng::Node* stage = layout_->findWithByName(numbered("Img_Stage_%d", n));
        eng::Node* head = layout_->findWithByName(numbered("Img_Head_%d", n));
        // The marker added below gets the default order 0, so the number stays readable on top of
        // it.
        if (eng::Node* number = stage ? stage->getChildByName("Number") : nullptr) number->setLocalZOrder(2);
        bool treated = TRUserData::getGameStageStutas("ColumnName_Stage%d", n - 1, false);
        // currentFound is still false when the first untreated patient is tested, which is what
        // leaves that one open.
        bool locked = !treated && currentFound;
        setImage(head, numbered(locked ? "select_rw_%d_1.png" : "select_rw_%d.png", n));
        setTouchable(head, !locked);
        setTouchable(stage, !locked);
        if (locked) continue;
        breathe(head, n);
        if (treated) {
            setImage(stage, "select_gk_1.png");
            continue;
        }
        // Set before the null check on the stage, so that a missing stage image cannot unlock the
        // next patient as well.
        currentFound = true;
        if (!stage) continue;
        eng::Sprite* marker = eng::Sprite::createWithSpriteFrameName("select_gk_1.png");
        if (!marker) continue;
        marker->setName("Sprite_Current");
        marker->setPosition(stage->getContentSize().width * 0.5f, stage->getContentSize().height * 0.5f);
        marker->setScale(1.2f);
        stage->addChild(marker);
        marker->runAction(eng::RepeatForever::create(PlumeHelper::createAnimate("select_gk_%d.png", 1, 2, 0.2f)));
    }
    // Widgets switched on after loading report nowhere until they are wired again.
    for (int n = 1; n <= kPatients; ++n)
        for (const char* pattern : {"Img_Stage_%d", "Img_Head_%d"}) layout_->resetWidgetTouchEvent(numbered(pattern, n).c_str());
    if (eng::Node* lock = layout_->findWithByName("Panel_Lock")) lock->setLocalZOrder(3);
    if (eng::Node* notice = layout_->findWithByName("Panel_Notice")) {
        // The notice waits fully transparent but present, so its touch is switched off to keep it
        // from taking taps meant for the patients. Opacity does not cascade, so its children keep
        // their own.
        setTouchable(notice, false);
        notice->setCascadeOpacityEnabled(false);
        notice->setOpacity(0);
    }
}

// Dims the screen, drops the frame in and opens the treatment 3.5 s later: 0.5 s of movement and 3
// s of reading time. The role must already be set in EyesData, because the text is fetched by it.
void UISelRole::updateRoleNotice(int number) {
    if (!layout_) return;
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    if (eng::Node* role = layout_->findWithByName("Img_Role")) setImage(role, numbered("role_%d.png", number));
    if (eng::Node* notice = layout_->findWithByName("Panel_Notice")) {
        // Once touchable, the panel can catch taps while the notice is up.
        setTouchable(notice, true);
        notice->setOpacity(178);
    }
    eng::Node* frame = layout_->findWithByName("Sprite_RoleKuang");
    // The frame carries the action that leads on, so without it the treatment is opened directly;
    // otherwise the player would be stuck here.
    if (!frame) {
        GameManager::getInstance()->execute(EXECUTE_EYES);
        return;
    }
    // Splits the spare height in two: a visible height of 960 and a frame of 400 give y = 280.
    float y = (visible.height - frame->getContentSize().height) * 0.5f;
    frame->runAction(eng::Sequence::create({eng::EaseExponentialIn::create(eng::MoveTo::create(0.5f, {320, y})),
                                            eng::DelayTime::create(3.0f), eng::CallFunc::create([] {
                                                GameManager::getInstance()->execute(EXECUTE_EYES);
                                            })}));
    std::string text = LocaLanguage::getInstance()->getLocaText(EyesData::getInstance()->getRoleResPath());
    if (eng::Label* label = eng::Label::createWithBMFont(kNoticeFont, text, eng::TextHAlignment::LEFT, 390)) {
        label->setName("Label_RoleText");
        // Anchored at its top left corner, the text grows downwards from a fixed first line,
        // wrapped at a width of 390.
        label->setAnchorPoint({0, 1});
        label->setPosition(140, 220);
        label->setColor({148, 60, 202});
        frame->addChild(label, 9);
    }
}

// Returns the patient number, or 0 for any other name, which lets onTouchEvent use the result as
// its condition. "Img_Stage_3" gives 3; "Img_Stage_7" fails the range and "Img_Stage_12" the
// length. The length is checked before the digit is read.
int UISelRole::numberAfter(const std::string& name, const char* prefix) {
    size_t length = std::strlen(prefix);
    if (name.compare(0, length, prefix) != 0 || name.size() != length + 1) return 0;
    int n = name[length] - '0';
    return n >= 1 && n <= kPatients ? n : 0;
}

// Plays the squash, then hands over to the given step. The caller sets busy_ beforehand; the
// button's touch is switched off here, and giving it back after a normal run is up to the step
// itself.
void UISelRole::pressButton(eng::ui::Widget* button, std::function<void()> then) {
    TRMusicPlay::playButtonClickSound();
    button->stopAllActions();
    button->setTouchEnabled(false);
    eng::WeakPtr<eng::ui::Widget> weak(button);
    // Undoes the press, so that the screen takes taps again when the step is not carried out. The
    // button is held weakly because it may be gone by then.
    auto dropped = [this, weak] {
        busy_ = false;
        if (weak.get()) weak.get()->setTouchEnabled(true);
    };
    button->runAction(eng::Sequence::create({PlumeHelper::createRebound2Animate(),
                                             eng::CallFunc::create(ScreenFront::whileInFront(this, std::move(then), dropped))}));
}

// Acts on the release of a touch only. Home and a chosen patient leave busy_ set, as the screen is
// about to be replaced; the arcade clears it.
void UISelRole::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    if (type != TouchType::ENDED || busy_) return;
    auto* widget = dynamic_cast<eng::ui::Widget*>(sender);
    if (!widget) return;
    eng::WeakPtr<eng::ui::Widget> weak(widget);
    if (name == "Button_Home") {
        busy_ = true;
        pressButton(widget, [weak] {
            if (weak.get()) weak.get()->setTouchEnabled(true);
            GameManager::getInstance()->execute(EXECUTE_HEAD);
        });
    } else if (name == "Button_Mini") {
        // A patient tapped during the squash would start a visit underneath the arcade.
        busy_ = true;
        pressButton(widget, [this, weak] {
            // The screen lives on beneath the arcade, so both the flag and the button must be
            // usable again on return.
            busy_ = false;
            openMiniGames();
            if (weak.get()) weak.get()->setTouchEnabled(true);
        });
    } else if (int n = numberAfter(name, "Img_Stage_")) {
        // The alien's star lies outside the lock panel: it must not open a patient not paid for.
        if (n == kPatients && !TRUserData::getUFOLockStutas(TRUserData::kUFO, false)) {
            TRMusicPlay::playButtonClickSound();
            return;
        }
        busy_ = true;
        pressButton(widget, [this, n] { choosePatient(n); });
    } else if (int h = numberAfter(name, "Img_Head_")) {
        TRMusicPlay::playButtonClickSound();
        // Returns before busy_ or the head's touch is changed, so the unpaid patient leaves the
        // screen fully usable.
        if (h == kPatients && !TRUserData::getUFOLockStutas(TRUserData::kUFO, false)) return;
        widget->stopAllActions();
        widget->setTouchEnabled(false);
        choosePatient(h);
        busy_ = true;
    } else if (name == "Panel_Lock") {
        buyUfo(widget);
    }
}

// Patients count from 1 and roles from 0, so patient 3 is stored as role 2. That must come first:
// the preload and the notice both ask EyesData for the current role.
void UISelRole::choosePatient(int number) {
    EyesData::getInstance()->setRoleResPath(number - 1);
    // The notice shows for seconds before the treatment opens: time to decode its pictures.
    UIEyes::preloadResources(EyesData::getInstance()->getRoleResPath());
    updateRoleNotice(number);
    if (HostCalls* app = HostCalls::getInstance()) {
        app->showInterAD();
        app->showTriangleRecommendLayer(this, 999);
    }
}

// The payment decides: if it is refused, the panel stays and nothing else happens. Once paid, the
// panel is hidden and the new balance shown before the effects start.
void UISelRole::buyUfo(eng::Node* panel) {
    // A second tap finds the patient bought and pays nothing.
    if (!TRUserData::spendGold(kUfoPrice, TRUserData::kUFO, TRUserData::UnlockKey::Bool)) return;
    panel->setVisible(false);
    updateGold();
    if (auto* particle = eng::ParticleSystemQuad::create(kParticle)) {
        particle->setRandomSeed(ToolHelper::getRandom_int(0, 0x7fffffff));
        // The particles hang on this layer and not on the hidden panel, so the panel's world
        // position is converted into the layer's own coordinates.
        particle->setPosition(convertToNodeSpace(panel->getWorldPosition()));
        addChild(particle);
        particle->runAction(eng::Sequence::create(
            {eng::DelayTime::create(2.0f), eng::FadeTo::create(1.0f, 0), eng::RemoveSelf::create()}));
    }
    TRMusicPlay::playEffect2Sound();
    if (HostCalls* app = HostCalls::getInstance()) app->trackEvent("TrackEvent_UFO");
}

void UISelRole::openMiniGames() {
    // The result may arrive after this screen is gone, so the callback holds it weakly and then
    // does nothing.
    eng::WeakPtr<UISelRole> self(this);
    openArcadeFromMenu([self](int result) {
        if (UISelRole* screen = self.get()) screen->miniGamesCallBack(result);
    });
}

// -1 restarts the background music and 1 pays the win; other results change nothing. The balance
// on show is refreshed through the gold notification, which onNotify answers.
void UISelRole::miniGamesCallBack(int result) {
    if (result == -1) {
        TRMusicPlay::playBackGroundMusic();
    } else if (result == 1) {
        UIReward::payArcadeWin();
        GameManager::getInstance()->sendNotify(GameManager::kNotifyGoldChanged, nullptr);
    }
}

void UISelRole::onNotify(unsigned id, void*) {
    if (id == GameManager::kNotifyGoldChanged) updateGold();
}

void UISelRole::backKeyPressed() { GameManager::getInstance()->execute(EXECUTE_HEAD); }
