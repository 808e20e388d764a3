/*
 * Runs the offer dialog of a locked tool, from its flight out of the tool to its purchase, arcade
 * prize or dismissal. onCreate() resets the state and builds the layout, and createInAnimate()
 * then has to supply the tool and the callback before a button can do useful work. Touches go
 * through a short button animation into closing, buying or opening the arcade, and the arcade
 * answers later through miniGamesCallBack(). A purchase removes the lock here and closes, while
 * the stored callback runs only for an arcade win. The tool is held weakly, so its name is kept
 * apart.
 */
#include "game/treatment/UIXunWen.h"

#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/arcade/miniGameShared.h"
#include "game/frame/BaseNode.h"
#include "game/frame/GameManager.h"
#include "game/frame/HostCalls.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"
#include "game/services/ToolHelper.h"

namespace {
constexpr const char* kSheet = "ImgRes/UIXunWen.plist";
constexpr const char* kPrizeSheet = "ImgRes/Huli.plist";
constexpr const char* kParticle = "Particle/Start2.plist";
ENG_ASSET_FILES(kXunWenFiles, UIXunWen::kLayout, kSheet, kPrizeSheet, kParticle);
ENG_ASSET_NODES(kXunWenNodes, UIXunWen::kLayout, "Panel_Parent", "Sprite_Kuang", "Font_word_Buy", "Font_Word_Win",
                "Button_Close", "Button_Buy", "Button_Win", "Sprite_Tool");
ENG_ASSET_FRAMES(kXunWenFrames, kSheet, "en_buy.png", "en_win.png", "cn_buy.png", "cn_win.png");
ENG_ASSET_FRAMES(kPrizeFrames, kPrizeSheet, "huli_jdq.png", "huli_qdg.png", "huli_xdq.png");
const eng::Vec2 kCentre{320, 568};

// Gives the first match when several nodes share the name, and null when none does.
eng::Node* findBelow(eng::Node* node, const char* name) {
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, node, name);
    return found.empty() ? nullptr : found.front();
}
}  // namespace

// Swaps the first three characters for "huli_" without checking what they are; a name of three
// characters or fewer yields "huli_.png".
std::string UIXunWen::prizeFrameName(const std::string& toolName) {
    return "huli_" + (toolName.size() > 3 ? toolName.substr(3) : std::string()) + ".png";
}

void UIXunWen::onCreate(void*) {
    callback_ = nullptr;
    tool_ = nullptr;
    backArmed_ = true;
    flight_.reopen();
    initLayer();
}

void UIXunWen::onDestroy() {
    for (const char* sheet : {"UIHuLi", "UIXunWen", "UIDialog"}) PlumeHelper::removeOnePlistFile(sheet);
}

void UIXunWen::initLayer() {
    layout_ = LoadUIFile(kLayout, true);
    if (!layout_) return;
    addChild(layout_);
    if (eng::Node* shade = layout_->findWithByName("Panel_Parent")) {
        // Cascading goes off first, so that the zero opacity hides only the panel itself and not
        // the nodes inside it.
        shade->setCascadeOpacityEnabled(false);
        shade->setOpacity(0);
    }
    if (eng::Node* frame = layout_->findWithByName("Sprite_Kuang")) frame->setScale(0);
    // Any other language keeps the lettering that the layout came with.
    if (LocaLanguage::getInstance()->getLanguageType() != "Chinese") return;
    if (auto* buy = layout_->findWithByName<eng::Sprite>("Font_word_Buy")) buy->setSpriteFrame("cn_buy.png");
    if (auto* win = layout_->findWithByName<eng::Sprite>("Font_Word_Win")) win->setSpriteFrame("cn_win.png");
}

// The tool, its name and the callback are stored even if the layout is missing. With a null tool
// the name is empty, which makes buy() refuse, and the flight starts and ends at the centre.
void UIXunWen::createInAnimate(eng::ui::Widget* tool, WonCallback callback) {
    tool_ = tool;
    toolName_ = tool ? tool->getName() : "";
    callback_ = std::move(callback);
    eng::Node* frame = layout_ ? layout_->findWithByName("Sprite_Kuang") : nullptr;
    if (!frame) return;
    if (auto* picture = layout_->findWithByName<eng::Sprite>("Sprite_Tool"); picture && tool)
        picture->setSpriteFrame(toolName_ + ".png");
    flight_.flyIn(layout_, tool ? tool->getWorldPosition() : kCentre, kCentre);
}

void UIXunWen::createOutAnimate() { flight_.close(this, layout_); }

// After the arcade reports -1, one back press is used up to rearm the key; the next one closes the
// dialog.
void UIXunWen::backKeyPressed() {
    if (backArmed_) createOutAnimate();
    else backArmed_ = true;
}

void UIXunWen::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (type != TouchType::ENDED || !button || flight_.isClosing()) return;
    void (UIXunWen::*action)() = nullptr;
    if (name == "Button_Close") action = &UIXunWen::createOutAnimate;
    else if (name == "Button_Buy") action = &UIXunWen::buy;
    else if (name == "Button_Win") action = &UIXunWen::win;
    else return;
    // win() plays the click itself, so playing it here too would double it.
    if (name != "Button_Win") TRMusicPlay::playButtonClickSound();
    button->stopAllActions();
    button->setTouchEnabled(false);
    eng::WeakPtr<UIXunWen> weak(this);
    // The action waits for the rebound. By then the dialog may be gone or closing through another
    // button, hence the weak pointer and the second check. The pressed button stays disabled until
    // buy() or win() enables it again.
    button->runAction(eng::Sequence::create({PlumeHelper::createRebound2Animate(), eng::CallFunc::create([weak, action] {
                                                 if (UIXunWen* self = weak.get(); self && !self->flight_.isClosing()) (self->*action)();
                                             })}));
}

// The gold is spent under a key made from the stored name, such as "Panel_Lock_dj_jdq". If the
// tool node has gone meanwhile, the purchase still counts and only the particles and the lock
// removal are skipped.
void UIXunWen::buy() {
    auto* buyButton = layout_ ? layout_->findWithByName<eng::ui::Widget>("Button_Buy") : nullptr;
    eng::ui::Widget* tool = tool_.get();
    const std::string key = "Panel_Lock_" + toolName_;
    // Bought already (the lock key is the proof) or not enough gold: nothing is paid.
    if (toolName_.empty() || !TRUserData::spendGold(kPrice, key, TRUserData::UnlockKey::Bool)) {
        if (buyButton) buyButton->setTouchEnabled(true);
        return;
    }
    TRMusicPlay::playEffect2Sound();
    if (tool) {
        if (auto* particle = eng::ParticleSystemQuad::create(kParticle)) {
            particle->setRandomSeed(ToolHelper::getRandom_int(0, 0x7fffffff));
            // The particles become a child of the tool, so its middle is half its own size,
            // whatever its place on screen.
            particle->setPosition(tool->getContentSize().width * 0.5f, tool->getContentSize().height * 0.5f);
            particle->setScale(2.0f);
            tool->addChild(particle, 9);
            particle->runAction(eng::Sequence::create({eng::DelayTime::create(2.0f), eng::RemoveSelf::create()}));
        }
    }
    if (HostCalls* app = HostCalls::getInstance()) app->trackEvent("TrackEvent_Prop");
    if (eng::Node* lock = tool ? findBelow(findBelow(tool, "Panel_Scale"), "Panel_Lock") : nullptr) lock->removeFromParent();
    createOutAnimate();
}

void UIXunWen::win() {
    // Enabled before anything else, so the offer can be tried again after the arcade returns
    // without a win.
    if (auto* winButton = layout_ ? layout_->findWithByName<eng::ui::Widget>("Button_Win") : nullptr)
        winButton->setTouchEnabled(true);
    bool chinese = LocaLanguage::getInstance()->getLanguageType() == "Chinese";
    TRMusicPlay::playButtonClickSound();
    if (!tool_.get()) return;
    auto* frames = eng::SpriteFrameCache::getInstance();
    // The sheet has to be in the cache before the prize icon is looked up by name below.
    frames->addSpriteFramesWithFile(kPrizeSheet);
    miniGameShared* arcade = miniGameShared::getInstance();
    arcade->setIsSound(true);
    arcade->setCurLanguage(chinese ? 1 : 0);
    arcade->setUnlockIcon(frames->getSpriteFrameByName(prizeFrameName(toolName_)));
    arcade->setIsSound(TRUserData::getMusicLockStutas(TRUserData::kMusic, false));
    eng::WeakPtr<UIXunWen> weak(this);
    arcade->openMiniGameSelSlot([weak](int result) {
        if (UIXunWen* self = weak.get()) self->miniGamesCallBack(result);
    }, GameManager::getInstance()->getKeyboard());
}

// A win (1) runs the callback and only hides the layer, so the weak pointer in win() still finds
// it when -1 follows. That -1 restarts the music and removes the hidden layer. A -1 without a win
// leaves the offer open with the back key disarmed, and other results change nothing.
void UIXunWen::miniGamesCallBack(int result) {
    if (result == 1) {
        if (callback_) callback_(tool_.get(), true);
        setVisible(false);
    } else if (result == -1) {
        TRMusicPlay::playBackGroundMusic();
        backArmed_ = false;
        if (!isVisible()) removeFromParent();
    }
}
