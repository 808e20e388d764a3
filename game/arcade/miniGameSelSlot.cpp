/*
 * Runs a reel of eight game icons and opens the game it stops on. The start button leads to
 * startSlot, which schedules update; each frame then advances offset_, lets stepReelState change
 * speed and state, and places the icons again from the offset. When the reel stops, the icon in
 * the middle of the window decides the game, blinks, and its last action opens that game and
 * removes the picker. Closing early must stop the frame updates and that blink first.
 */
#include "game/arcade/miniGameSelSlot.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniGameUtils.h"
#include "game/arcade/miniSound.h"

namespace {
constexpr const char* kBezel = "MiniGames/mini_ss_bgbox1.png";
ENG_ASSET_FILES(kSlotFiles, kBezel, "MiniGames/mini_btn_start.png", "MiniGames/mini_btn_start_on.png",
                "MiniGames/mini_btn_start_cn.png", "MiniGames/mini_btn_start_on_cn.png");
// Offset units per second squared, applied both when speeding up and when braking; the crawl speed
// below is in units per second.
constexpr float kAcceleration = 1000;
constexpr float kCrawlSpeed = 100;

std::string numbered(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}
}  // namespace

bool miniGameSelSlot::init() {
    if (!initPanel(133, miniGameSelector::kPanel)) return false;
    buildReel();
    // The picker's one random draw: a whole number of steps, 0 to 1960, so the reel rests with an
    // icon centred. buildReel leaves the icons without a height, so the placing call that follows
    // is needed.
    offset_ = kStep * static_cast<float>(miniGameUtils::getRandomInt(0, 7));
    updateSlotIconsView(offset_);
    eng::Size P = panel_->getContentSize();
    eng::Sprite* bezel = eng::Sprite::create(kBezel);
    bezel->setPosition(P.width / 2, P.height / 2);
    panel_->addChild(bezel, 10);
    buildMenu();
    return true;
}

void miniGameSelSlot::buildReel() {
    eng::Size P = panel_->getContentSize();
    eng::DrawNode* stencil = eng::DrawNode::create();
    // The stencil is a 400 by 400 square; the reel is a child of the clipping node, so icons
    // outside that square stay hidden while they wrap around.
    stencil->drawSolidRect({0, 0}, {kWindow, kWindow}, {255, 255, 255, 255});
    window_ = eng::ClippingNode::create(stencil);
    window_->setAnchorPoint({0, 0});
    window_->setPosition(P.width / 2 - kWindow / 2 - 8, P.height / 2 - kWindow / 2 + 40);
    panel_->addChild(window_);
    reel_ = eng::Node::create();
    reel_->setPosition(0, 0);
    window_->addChild(reel_);
    for (int n = 1; n <= 8; ++n) {
        eng::Sprite* icon = eng::Sprite::create(numbered("MiniGames/mini_ss_btn_%d.png", n));
        icon->setPositionX(kWindow / 2);
        // The tag is the game index, one less than the picture number; onSlotStoped reads it back
        // to learn which game won.
        icon->setTag(n - 1);
        icon->setScale(2.0f);
        eng::Sprite* title = eng::Sprite::create(
            miniGameShared::getInstance()->getResNameML(numbered("MiniGames/mini_ss_btn_%d_title", n)));
        title->setAnchorPoint({0.5f, 0});
        title->setPosition(icon->getContentSize().width / 2, 10);
        icon->addChild(title);
        reel_->addChild(icon);
        icons_.emplace_back(icon);
    }
}

void miniGameSelSlot::buildMenu() {
    eng::Size P = panel_->getContentSize();
    auto* close = eng::MenuItemImage::create("MiniGames/mini_btn_close.png", "MiniGames/mini_btn_close_on.png",
                                             [this](eng::Ref* sender) { menuBackCallback(sender); });
    close->setName("mini_btn_close");
    close->setPosition(P.width - 65, P.height - 65);
    bool chinese = miniGameShared::getInstance()->getCurLanguage() == 1;
    startButton_ = eng::MenuItemImage::create(chinese ? "MiniGames/mini_btn_start_cn.png" : "MiniGames/mini_btn_start.png",
                                              chinese ? "MiniGames/mini_btn_start_on_cn.png" : "MiniGames/mini_btn_start_on.png",
                                              [this](eng::Ref* sender) { menuOKCallback(sender); });
    startButton_->setName("mini_btn_start");
    startButton_->setPosition(P.width / 2, 120);
    eng::Menu* menu = eng::Menu::create(close, startButton_);
    menu->setPosition(0, 0);
    // The menu goes in at 99, over the bezel at 10, so the bezel does not cover the buttons.
    panel_->addChild(menu, 99);
}

void miniGameSelSlot::showSelector() {
    setVisible(true);
    setTouchBlocking(true);
    popIn(panel_);
    if (AppDelegate* app = AppDelegate::getInstance()) app->showTriangleRecommendLayer(this, 999);
}

void miniGameSelSlot::closeSelector() {
    setTouchBlocking(false);
    unscheduleUpdate();
    removeFromParentAndCleanup(true);
}

// Lays the icons out in a ring: icon 0 sits at 200 minus the offset within one reel length, each
// next icon is 280 lower, and a height under -1120 moves up by 2240. At offset 560 icon 0 is at
// -360, icon 3 wraps from -1200 to 1040, and icon 6 is centred at 200.
void miniGameSelSlot::updateSlotIconsView(float offset) {
    const int length = static_cast<int>(kReelLength);
    float d = -static_cast<float>(static_cast<int>(offset) % length) + kWindow / 2;
    for (auto& icon : icons_) {
        if (d < -kReelLength / 2) d += kReelLength;
        icon->setPositionY(d);
        d -= kStep;
    }
}

void miniGameSelSlot::menuOKCallback(eng::Ref*) {
    // The state does not return to IDLE after a spin, so the button works once per picker.
    if (state_ != IDLE) return;
    miniSound::getInstance()->playGameSound("mini_se_click");
    startButton_->setEnabled(false);
    startSlot();
}

void miniGameSelSlot::startSlot() {
    chosen_ = -1;
    state_ = SPEEDING_UP;
    // Both limits are absolute offsets, 6720 and 11200, not distances from the start. A reel that
    // begins further along therefore has less room to speed up and reaches a lower top speed.
    speedUpUntil_ = 3 * kReelLength;
    fullSpeedUntil_ = 5 * kReelLength;
    stopOffset_ = 0;
    // Zero is at or below any starting offset, so the first frame plays a tick at once.
    nextTick_ = 0;
    scheduleUpdate();
}

// Makes at most one state change per frame. Speed grows until the first limit, holds until the
// second, then falls to the crawl speed, at which the stopping place is fixed.
void miniGameSelSlot::stepReelState(float dt) {
    if (state_ == SPEEDING_UP) {
        speed_ += kAcceleration * dt;
        if (offset_ >= speedUpUntil_) state_ = FULL_SPEED;
    } else if (state_ == FULL_SPEED) {
        if (offset_ >= fullSpeedUntil_) state_ = SLOWING_DOWN;
    } else if (state_ == SLOWING_DOWN) {
        float s = speed_ - kAcceleration * dt;
        if (s <= kCrawlSpeed) {
            speed_ = kCrawlSpeed;
            // Crawling lasts many frames, and this test fixes the stop just once; otherwise the
            // stop would move on each time the reel came near it.
            if (chosen_ < 0) {
                // Picks the next whole step ahead, so the reel never runs backwards. At 17500 that
                // is 62 * 280 + 280 = 17640, and the next line gives 1960 / 280 = 7. This 7 counts
                // steps, not icons: icon 1 is centred there, and onSlotStoped replaces the number
                // with that icon's tag.
                stopOffset_ = static_cast<float>(static_cast<int>(offset_ / kStep)) * kStep + kStep;
                chosen_ = static_cast<int>(static_cast<float>(static_cast<int>(stopOffset_) % static_cast<int>(kReelLength)) / kStep);
            }
        } else {
            speed_ = s;
        }
        if (chosen_ >= 0 && offset_ >= stopOffset_) {
            // A frame can overshoot the stop, so the offset is set back to it exactly, which
            // leaves the winner centred.
            offset_ = stopOffset_;
            state_ = STOPPED;
            onSlotStoped();
        }
    }
}

void miniGameSelSlot::update(float dt) {
    // Relies on the numeric order of the states: the three moving ones lie between IDLE and
    // STOPPED.
    if (state_ < SPEEDING_UP || state_ > SLOWING_DOWN) return;
    offset_ += speed_ * dt;
    stepReelState(dt);
    if (offset_ >= nextTick_) {
        miniSound::getInstance()->playGameSound("mini_se_move");
        // The next tick is worked out from the current offset, so a long frame that passes several
        // steps plays one sound rather than a burst.
        nextTick_ = static_cast<float>(static_cast<int>(offset_ / kStep)) * kStep + kStep;
    }
    updateSlotIconsView(offset_);
}

void miniGameSelSlot::onSlotStoped() {
    state_ = STOPPED;
    unscheduleUpdate();
    updateSlotIconsView(offset_);
    eng::Sprite* shown = nullptr;
    for (auto& icon : icons_) {
        float y = icon->getPositionY();
        // The band is one step wide, 60 to 340. After a normal stop one icon sits at 200 and its
        // neighbours at -80 and 480, so just one matches.
        if (y >= kWindow / 2 - kStep / 2 && y <= kWindow / 2 + kStep / 2) {
            shown = icon.get();
            break;
        }
    }
    chosen_ = std::clamp(shown ? shown->getTag() : chosen_, 0, 7);
    miniSound::getInstance()->playGameSound("mini_se_bingo");
    // If no icon matched, the layer itself runs the sequence, so the game still opens.
    eng::Node* target = shown ? static_cast<eng::Node*>(shown) : this;
    // The blink swings about the icons' normal scale of 2.0 for 1.6 seconds before the game opens.
    // The callback holds a plain this, which is why leaving early has to stop the icons' actions.
    target->runAction(eng::Sequence::create({eng::ScaleTo::create(0.4f, 1.9f), eng::ScaleTo::create(0.2f, 2.0f),
                                             eng::ScaleTo::create(0.4f, 1.9f), eng::ScaleTo::create(0.2f, 2.0f),
                                             eng::ScaleTo::create(0.4f, 1.9f),
                                             eng::CallFunc::create([this] { openTagGame(); })}));
}

void miniGameSelSlot::openTagGame() {
    // closeSelector takes the layer out of its parent, which may drop the last reference; this one
    // keeps the object alive until the function returns.
    eng::RefPtr<miniGameSelSlot> keep(this);
    miniGameShared::getInstance()->openMiniGame(chosen_);
    closeSelector();
}

void miniGameSelSlot::menuBackCallback(eng::Ref*) {
    miniSound::getInstance()->playGameSound("mini_se_click");
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    // The winning icon's blink would otherwise still open a game after the arcade closed.
    for (auto& icon : icons_) icon->stopAllActions();
    pause();
    // Stays last, because closing removes the root layer that holds this picker, and the picker
    // may be gone afterwards.
    miniGameShared::getInstance()->closeMiniGames();
}

void miniGameSelSlot::backKeyPressed() {
    if (isVisible()) menuBackCallback(nullptr);
}
