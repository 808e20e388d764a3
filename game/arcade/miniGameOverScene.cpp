/*
 * Builds the end-of-round panel and steps it through success or failure. showGameOverScene lays
 * out two number rows, a prize box, an OK button and a title on panel_, then branches on the
 * result. Success hides OK, waits, and runs startUnlock and onUnlockDone, which reports through
 * miniGameShared and brings OK in; failure enables OK at once. The button and the back key both
 * pass through menuOkCallback, gated by okEnabled_ and closed_, to closeGameOverScene, which has
 * miniGameShared take the arcade down.
 */
#include "game/arcade/miniGameOverScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniNumberLabels.h"
#include "game/arcade/miniSound.h"
#include "game/frame/HostCalls.h"

namespace {
constexpr const char* kIconBox = "MiniGames/mini_go_iconbox.png";
constexpr const char* kLock = "MiniGames/mini_go_unlock_0.png";
constexpr const char* kHalo = "MiniGames/mini_go_unlock_1.png";
ENG_ASSET_FILES(kGameOverFiles, miniGameOverScene::kPanel, kIconBox, kLock, kHalo, "MiniGames/mini_btn_ok.png",
                "MiniGames/mini_btn_ok_on.png", "MiniGames/mini_btn_ok_cn.png", "MiniGames/mini_btn_ok_on_cn.png",
                "MiniGames/mini_txt_yours.png", "MiniGames/mini_txt_yours_cn.png", "MiniGames/mini_txt_success.png",
                "MiniGames/mini_txt_success_cn.png", "MiniGames/mini_txt_failed.png", "MiniGames/mini_txt_failed_cn.png");
ENG_ASSET_FILES(kGameOverSounds, "MiniGames/mini_se_victory.wav", "MiniGames/mini_se_failed.wav",
                "MiniGames/mini_se_unlock.wav");
constexpr float kUnlockDelay = 3.5f;
// The prize fills most of its 220-unit box; small icons are enlarged, by at most this much.
constexpr float kPrizeSpan = 120.0f;
constexpr float kPrizeMaxScale = 1.8f;
constexpr float kLockBadgeScale = 0.5f;
}  // namespace

bool miniGameOverScene::init() { return initPanel(180, kPanel); }

// The shared object outlives this panel, so a later panel would still find this prize's icon if it
// were not cleared here.
miniGameOverScene::~miniGameOverScene() { miniGameShared::getInstance()->setUnlockIcon(nullptr); }

// The number is a child of its caption, so placing the caption moves the pair. The label comes
// back through the reference parameter because the caller names and animates it.
eng::Sprite* miniGameOverScene::buildRow(const char* caption, const std::string& number, float y, eng::Label*& label) {
    eng::Size P = panel_->getContentSize();
    eng::Sprite* sprite = eng::Sprite::create(miniGameShared::getInstance()->getResNameML(caption));
    sprite->setAnchorPoint({0, 0.5f});
    panel_->addChild(sprite);
    label = miniNumberLabels::small(number);
    label->setAnchorPoint({0.5f, 0.5f});
    eng::Size c = sprite->getContentSize();
    float labelWidth = label->getContentSize().width;
    // The label is anchored at its centre, so half its width is added to leave a 10-unit gap after
    // the caption.
    label->setPosition(c.width + labelWidth / 2 + 10, c.height / 2);
    sprite->addChild(label);
    // Centres caption, gap and number as one strip: 200 + 10 + 80 in a 600-wide panel starts at
    // (600 - 290) / 2 = 155.
    sprite->setPosition((P.width - (c.width + labelWidth + 10)) / 2, y);
    return sprite;
}

// Stacks the box's children by z-order: halo 1, prize 5, padlock 9. With no unlock icon set, the
// padlock keeps its full size, stands up and to the left of the centre, and prize_ stays null.
void miniGameOverScene::buildPrizeBox() {
    eng::Size P = panel_->getContentSize();
    eng::Sprite* box = eng::Sprite::create(kIconBox);
    box->setPosition(P.width / 2, 262);
    panel_->addChild(box);
    eng::Size B = box->getContentSize();
    halo_ = eng::Sprite::create(kHalo);
    halo_->setPosition(B.width / 2, B.height / 2);
    halo_->setVisible(false);
    box->addChild(halo_, 1);
    lock_ = eng::Sprite::create(kLock);
    lock_->setName("mini_go_lock");
    box->addChild(lock_, 9);
    // A rebuilt panel has already dropped its old children, so the pointer must not keep naming
    // the earlier prize.
    prize_ = nullptr;
    eng::SpriteFrame* icon = miniGameShared::getInstance()->getUnlockIcon();
    if (!icon) {
        lock_->setPosition(B.width / 2 - 28, B.height / 2 + 38);
        return;
    }
    prize_ = eng::Sprite::createWithSpriteFrame(icon);
    prize_->setName("mini_go_prize");
    prize_->setPosition(B.width / 2, B.height / 2);
    eng::Size I = prize_->getContentSize();
    float longest = std::max(I.width, I.height);
    // A 60-unit icon would need 2.0 to reach the span and is held to 1.8, while a 240-unit one
    // shrinks to 0.5. The test avoids dividing by zero for an empty frame.
    if (longest > 0) prize_->setScale(std::min(kPrizeSpan / longest, kPrizeMaxScale));
    box->addChild(prize_, 5);
    // The padlock is a badge on the prize's lower right corner: the prize itself stays in sight.
    eng::Rect shown = prize_->getBoundingBox();
    lock_->setScale(kLockBadgeScale);
    eng::Size badge = lock_->getContentSize() * kLockBadgeScale;
    // The prize's box was read after its scale was set, so the corner follows the size on screen.
    // A badge 60 units across sits 12 in from the right edge and 12 up from the lower one.
    lock_->setPosition(shown.getMaxX() - badge.width * 0.2f, shown.getMinY() + badge.height * 0.2f);
}

void miniGameOverScene::buildOkButton() {
    eng::Size P = panel_->getContentSize();
    bool chinese = miniGameShared::getInstance()->getCurLanguage() == 1;
    okButton_ = eng::MenuItemImage::create(chinese ? "MiniGames/mini_btn_ok_cn.png" : "MiniGames/mini_btn_ok.png",
                                           chinese ? "MiniGames/mini_btn_ok_on_cn.png" : "MiniGames/mini_btn_ok_on.png",
                                           [this](eng::Ref* sender) { menuOkCallback(sender); });
    okButton_->setName("mini_btn_ok");
    okButton_->setPosition(P.width / 2, 100);
    eng::Menu* menu = eng::Menu::create(okButton_);
    menu->setPosition(0, 0);
    panel_->addChild(menu);
}

// A result of 1 is success and any other value is failure. The panel is emptied first and every
// node pointer is then set again, so none is left naming a removed child.
void miniGameOverScene::showGameOverScene(int result, int score, int target) {
    panel_->removeAllChildren();
    setVisible(true);
    eng::Size P = panel_->getContentSize();
    char text[32];
    std::snprintf(text, sizeof text, "%d", target);
    buildRow("MiniGames/mini_txt_target", text, P.height - 150, targetNumber_);
    targetNumber_->setName("mini_target_number");
    // The buffer can be refilled because buildRow received a std::string made from the target's
    // digits.
    std::snprintf(text, sizeof text, "%d", score);
    // A score of exactly -1 is passed on as the string ";" instead of as digits.
    buildRow("MiniGames/mini_txt_yours", score == -1 ? ";" : text, P.height - 205, yoursNumber_);
    yoursNumber_->setName("mini_yours_number");
    buildPrizeBox();
    buildOkButton();

    auto* shared = miniGameShared::getInstance();
    if (result == 1) {
        title_ = eng::Sprite::create(shared->getResNameML("MiniGames/mini_txt_success"));
        // okEnabled_ is still false on a new panel, so the back key is ignored as well until
        // onUnlockDone.
        okButton_->setVisible(false);
        scheduleOnce([this](float dt) { startUnlock(dt); }, kUnlockDelay, "startUnlock");
        // The jump ends at the position it is given, so each number passes the place its row has
        // just set. The delays bring in the target first and the player's score a second later.
        shared->playJumpOutAction(targetNumber_, targetNumber_->getPosition(), 1.5f);
        shared->playJumpOutAction(yoursNumber_, yoursNumber_->getPosition(), 2.5f);
        miniSound::getInstance()->playGameSound("mini_se_victory");
    } else {
        title_ = eng::Sprite::create(shared->getResNameML("MiniGames/mini_txt_failed"));
        okEnabled_ = true;
        okButton_->setVisible(true);
        miniSound::getInstance()->playGameSound("mini_se_failed");
        // OK can already be pressed during this short wait; the delay holds back just the ad.
        okButton_->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.3f), eng::CallFunc::create([this] { showInterAD(); })}));
    }
    title_->setPosition(P.width / 2, P.height - 60);
    panel_->addChild(title_);
    setTouchBlocking(true);
    // Popped in last, when the rows, box, button and title are all in place.
    popIn(panel_);
}

// Reached from the timer set on success. The halo's swell and settle take 0.4 seconds and end in
// onUnlockDone.
void miniGameOverScene::startUnlock(float) {
    halo_->setVisible(true);
    halo_->runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f),
                                            eng::CallFunc::create([this] { onUnlockDone(); })}));
    // Runs beside the sequence and not inside it: an endless step there would keep onUnlockDone
    // from being reached.
    halo_->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.8f, 90)));
    // Grows from the padlock's present scale, so a badge at 0.5 goes to 0.65 and a full-size one
    // to 1.3. A fixed target would make the badge jump in size.
    lock_->runAction(eng::Spawn::create({eng::FadeOut::create(0.5f), eng::ScaleTo::create(0.3f, lock_->getScale() * 1.3f)}));
    miniSound::getInstance()->playGameSound("mini_se_unlock");
}

// Tells the opener of the success before OK becomes usable, so the report goes out ahead of the
// closing call. The result it sends was stored by showMiniGameOver long before the delay ran out.
void miniGameOverScene::onUnlockDone() {
    miniGameShared::getInstance()->sendMiniGamesCall();
    // Set before the button has grown, so the back key works straight away; the ad waits until the
    // button is full size.
    okEnabled_ = true;
    okButton_->setVisible(true);
    okButton_->setScale(0);
    okButton_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.4f, 1.0f), eng::CallFunc::create([this] { showInterAD(); })}));
}

void miniGameOverScene::menuOkCallback(eng::Ref*) {
    // closed_ turns a second press into nothing, and okEnabled_ holds presses back until the
    // outcome has been shown.
    if (!okEnabled_ || closed_) return;
    miniSound::getInstance()->playGameSound("mini_se_click");
    closeGameOverScene();
}

void miniGameOverScene::closeGameOverScene() {
    closed_ = true;
    setTouchBlocking(false);
    // closeMiniGames removes the root layer this panel hangs from, which could drop the last
    // reference to it while this method is still running.
    eng::RefPtr<miniGameOverScene> keep(this);
    if (panel_) panel_->removeFromParentAndCleanup(true);
    panel_ = nullptr;
    miniGameShared::getInstance()->closeMiniGames();
}

// A null sender is fine, since menuOkCallback does not read its argument.
void miniGameOverScene::backKeyPressed() { menuOkCallback(nullptr); }

void miniGameOverScene::showInterAD() {
    // Without a host instance the ad is skipped and the panel carries on.
    if (HostCalls* app = HostCalls::getInstance()) app->showInterAD();
}
