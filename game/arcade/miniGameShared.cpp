/*
 * Runs an arcade session from opening to close, on one root layer laid over the running scene. The
 * open calls store the opener's callback, take a hold on its keyboard listener and create the
 * root; choosers, games and the game-over panel are then added beneath it. The root is held weakly
 * and its presence is what marks the arcade as open, so most steps check it first. closeMiniGames
 * undoes the set-up and reports to the opener last.
 */
#include "game/arcade/miniGameShared.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/arcade/miniBaseGame.h"
#include "game/arcade/miniGameOverScene.h"
#include "game/arcade/miniGamePreload.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameSelSlot.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniSound.h"
#include "game/frame/KeyboardHold.h"
#include "game/services/SingleInstance.h"

namespace {
constexpr int kRootZOrder = 9999;
}  // namespace

miniGameShared* miniGameShared::getInstance() {
    return SingleInstance<miniGameShared>::get([] {
        miniGameShared* shared = eng::createRef<miniGameShared>();
        shared->retain();
        return shared;
    });
}

void miniGameShared::reset() { SingleInstance<miniGameShared>::reset(); }

miniGameShared::~miniGameShared() = default;

eng::Layer* miniGameShared::getGlobalLayer() const { return globalLayer_.get(); }
// The scene owns the root. If it is destroyed along with its scene, the weak pointer reads null
// and the arcade counts as closed.
void miniGameShared::setGlobalLayer(eng::Layer* layer) { globalLayer_ = eng::WeakPtr<eng::Layer>(layer); }
eng::SpriteFrame* miniGameShared::getUnlockIcon() const { return unlockIcon_.get(); }
void miniGameShared::setUnlockIcon(eng::SpriteFrame* frame) { unlockIcon_ = frame; }

eng::Size miniGameShared::getPlayAreaSize() const {
    // While the arcade is open the size it opened in is used, so a window change does not move the
    // games' layout; fitRootToFrame scales the root instead. At scale 0.8 a 640-wide window gives
    // a play area 800 wide.
    const eng::Size win = getGlobalLayer() ? openedIn_ : eng::Director::getInstance()->getWinSize();
    return {win.width / curGameScale_, win.height / curGameScale_};
}

void miniGameShared::openArcade(Callback callback, eng::EventListenerKeyboard* keyboardListener) {
    // Clears the last session's outcome so that it cannot be reported to the new opener.
    result_ = 0;
    callback_ = std::move(callback);
    // Opened again while open: the hold is taken once per caller's listener.
    if (keyboardListener != callerKeyboard_.get()) {
        // Opening with listener A and then B releases A before taking B; opening twice with A
        // leaves the one hold in place.
        KeyboardHold::release(callerKeyboard_.get());
        callerKeyboard_ = keyboardListener;
        KeyboardHold::take(keyboardListener);
    }
    ensureRootLayer();
}

// An existing root is reused, together with its recorded size, texture mark and sheet hold. With
// no running scene none is created, so callers must check getGlobalLayer afterwards.
void miniGameShared::ensureRootLayer() {
    if (getGlobalLayer()) return;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) {
        eng::log("mini-games: no running scene to open the arcade in");
        return;
    }
    eng::Layer* root = eng::Layer::create();
    eng::Size win = eng::Director::getInstance()->getWinSize();
    float s = curGameScale_;
    // Works out as win * (s - 1) / 2 on each axis: 640 wide at s = 0.8 gives -64, and s = 1 gives
    // 0.
    root->setPosition((win.width - win.width / s) * s / 2, (win.height - win.height / s) * s / 2);
    root->setScale(s);
    scene->addChild(root, kRootZOrder);
    setGlobalLayer(root);
    // The opening size and position are the fixed base for later fitting. Working from the root's
    // current values would let repeated resizes add up.
    openedIn_ = win;
    rootOpenedAt_ = root->getPosition();
    designWatch_.start([this](const eng::Size&, const eng::Size&) { fitRootToFrame(); });
    // Taken before any chooser or game is added, so what they load counts as new when
    // closeMiniGames clears up.
    texturesBefore_ = eng::TextureCache::getInstance()->mark();
    // A screen change under the arcade (a late press) must leave the games their sheets.
    sheetsHold_ = eng::SpriteFrameCache::getInstance()->holdNewSheets();
}

void miniGameShared::fitRootToFrame() {
    eng::Layer* root = getGlobalLayer();
    // A frame change with no arcade open has nothing to fit.
    if (!root) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Shrinks but does not enlarge. Opened at 640 by 1136 and now 640 by 852, the fit is 0.75: the
    // picture is 480 wide, and the offset below adds 80 at the left and 0 at the foot.
    const float fit = std::min({1.0f, win.width / openedIn_.width, win.height / openedIn_.height});
    root->setScale(curGameScale_ * fit);
    root->setPosition(rootOpenedAt_ * fit + eng::Vec2((win.width - openedIn_.width * fit) / 2,
                                                      (win.height - openedIn_.height * fit) / 2));
}

void miniGameShared::openMiniGameSelector(Callback callback, eng::EventListenerKeyboard* keyboardListener) {
    openArcade(std::move(callback), keyboardListener);
    showChooser();
}

void miniGameShared::showChooser() {
    eng::Layer* root = getGlobalLayer();
    // Opening can fail for want of a running scene, in which case no chooser is made.
    if (!root) return;
    miniGameSelector* selector = miniGameSelector::create();
    root->addChild(selector);
    selector->showSelector();
    gameOverShown_ = false;
}

void miniGameShared::openMiniGameSelSlot(Callback callback, eng::EventListenerKeyboard* keyboardListener) {
    openArcade(std::move(callback), keyboardListener);
    eng::Layer* root = getGlobalLayer();
    if (!root) return;
    miniGameSelSlot* slot = miniGameSelSlot::create();
    root->addChild(slot);
    slot->showSelector();
    gameOverShown_ = false;
}

void miniGameShared::openMiniGame(int index) {
    gameOverShown_ = false;
    index = miniGameRegistry::normalise(index);
    // Kept for showMiniGameOver, which looks up the target by it. It is stored after normalising,
    // so it matches the game that opens.
    curGameIndex_ = index;
    eng::Layer* root = getGlobalLayer();
    if (!root) return;
    const miniGameEntry& game = miniGameRegistry::entry(index);
    miniBaseGame* layer = game.factory();
    if (!layer) return;
    // Set before the layer joins the root, so the target is in place when the game enters the
    // scene.
    layer->setTargetScore(game.target);
    layer->setPosition(0, 0);
    root->addChild(layer);
}

void miniGameShared::showMiniGameOver(int score) {
    eng::Layer* root = getGlobalLayer();
    // A game that reports its end twice gets one panel; opening a chooser or another game clears
    // the flag.
    if (!root || gameOverShown_) return;
    miniSound::getInstance()->stopSoundBackground();
    miniGameOverScene* panel = miniGameOverScene::create();
    root->addChild(panel);
    int target = miniGameRegistry::targetScore(curGameIndex_);
    // Reaching the target exactly is a success: with 3900 as target, 3900 gives 1 and 3899 gives
    // -1.
    int result = score < target ? -1 : 1;
    panel->showGameOverScene(result, score, target);
    gameOverShown_ = true;
    // Read later by sendMiniGamesCall, which the panel reaches after its unlock delay.
    result_ = result;
}

// A won round sends 1 here, and the -1 from closeMiniGames still follows, so the opener must
// expect both.
void miniGameShared::sendMiniGamesCall() {
    if (callback_) callback_(result_);
}

void miniGameShared::closeMiniGames() {
    // Turns the weak pointer into a counted one, so the layer lasts until this method has finished
    // with it.
    eng::RefPtr<eng::Layer> root = getGlobalLayer();
    // Closing twice (a late second press) must not tell the opener twice.
    if (!root) return;
    // Cleared before anything else is undone, so a nested call finds no root and returns.
    setGlobalLayer(nullptr);
    KeyboardHold::release(callerKeyboard_.get());
    callerKeyboard_.reset();
    // The root leaves the scene before the opener hears of it, so the opener may reopen.
    root->removeFromParentAndCleanup(true);
    // What the games loaded goes with them; what the screen below had (and preloads) stays.
    eng::TextureCache::getInstance()->removeTexturesAddedSince(texturesBefore_);
    // Drops the games' pictures by name, which also catches any that finish decoding during the
    // wait inside it.
    miniGamePreload::releaseGames();
    eng::SpriteFrameCache::getInstance()->releaseHold(sheetsHold_);
    eng::AudioEngine::unloadIdleEffects();
    // A copy is called because the opener may reopen the arcade from inside it, and openArcade
    // would then replace callback_ while it was running.
    Callback callback = callback_;
    if (callback) callback(-1);
}

// Takes the name without its extension: "MiniGames/mini_txt_failed" becomes
// "MiniGames/mini_txt_failed_cn.png" in language 1 and gets plain ".png" in the others.
std::string miniGameShared::getResNameML(const std::string& name) const {
    return name + (curLanguage_ == 1 ? "_cn.png" : ".png");
}

void miniGameShared::playJumpOutAction(eng::Node* node, eng::Vec2 position, float delay) {
    if (!node) return;
    // Drops actions still running, so a repeated call does not leave two jumps pulling at the
    // node.
    node->stopAllActions();
    // Starts 50 right of and 30 above the final place, invisible, and jumps back to it while
    // fading in.
    node->setPosition(position + eng::Vec2(50, 30));
    node->setOpacity(0);
    // With a delay of 1.5 the jump ends at 1.8, the squash and recovery at 2.0, and then the sound
    // plays. The last step sets the scale to 1.0, so a node with another scale would lose it.
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay),
         eng::Spawn::create({eng::FadeIn::create(0.3f), eng::JumpTo::create(0.3f, position, 20, 1)}),
         eng::ScaleTo::create(0.1f, 1.2f, 0.8f), eng::ScaleTo::create(0.1f, 1.0f),
         eng::CallFunc::create([] { miniGameShared::getInstance()->playJumpOutSoundEff(); })}));
}

void miniGameShared::playJumpOutSoundEff() { miniSound::getInstance()->playGameSound("mini_se_click"); }
