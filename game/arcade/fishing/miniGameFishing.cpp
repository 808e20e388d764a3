/*
 * Runs a timed fishing game in which a hook swings under a boat, shoots out on a touch and brings
 * back at most one fish. update advances the timer, the fish supply and then the hook, whose
 * hookState_ goes from SWINGING to GOING_OUT, through PAUSING if a fish is caught on the way out,
 * to COMING_BACK and SWINGING again. stepHook works on angle_ and length_, and updateHookState
 * carries them over to the nodes. The fish report back through onCatchFishObj and
 * onObjDisappeared.
 */
#include "game/arcade/fishing/miniGameFishing.h"

#include <algorithm>

#include "engine/base/AssetContract.h"
#include "engine/event/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "game/arcade/miniGameDatas.h"
#include "game/arcade/miniSheetSprite.h"
#include "game/arcade/miniSound.h"
#include "game/arcade/miniTimerBar.h"

namespace {
ENG_ASSET_FILES(kFishingFiles, miniGameFishing::kSheet, miniGameFishing::kBubble,
                "MiniGames/mini_se_move.wav", "MiniGames/mini_se_bingo.wav");
ENG_ASSET_FRAMES(kFishingFrames, miniGameFishing::kSheet, "mini_fs_boat_0.png", "mini_fs_boat_1.png",
                 "mini_fs_rope_0.png", "mini_fs_hook_0.png", "mini_fs_hook_1.png", "mini_fs_bg_0.png");

constexpr int kGameIndex = 5;
// Limits for the hook's box in area_ coordinates; crossing a side or the bottom makes an outgoing
// hook turn back.
constexpr float kSideMargin = 15;
constexpr float kBottom = 100;
constexpr float kCatchPause = 0.1f;
constexpr int kFishZ = 10;
constexpr int kEffectZ = 100;
}  // namespace

miniGameFishing::miniGameFishing() { setGameIndex(kGameIndex); }

// The order matters: buildBoat attaches its nodes to the area_ made by buildScenery, and
// updateHookState needs the pivot, the rope and its base length.
bool miniGameFishing::buildGame() {
    buildScenery();
    miniGameDatas::getFishingGameDatas(kinds_);
    buildBoat();
    angle_ = 0;
    updateHookState();
    return true;
}

void miniGameFishing::buildScenery() {
    float W = playWidth_;
    areaSize_ = {W, kAreaHeight};
    area_ = eng::Node::create();
    area_->setContentSize(areaSize_);
    area_->setPosition(0, 0);
    addChild(area_, 2);

    eng::ParticleSystem* bubbles = eng::ParticleSystem::createWithTotalParticles(60);
    bubbles->setTexture(kBubble);
    bubbles->setDuration(-1);
    bubbles->setEmissionRate(10);
    bubbles->setPosition(W / 2, -10);
    // Half the width of variance on either side of the middle spreads the bubbles over the whole
    // width.
    bubbles->setPosVar({W / 2, 0});
    bubbles->setAngle(-90);
    bubbles->setAngleVar(5);
    bubbles->setSpeed(5);
    bubbles->setSpeedVar(1);
    bubbles->setGravity({0, 100});
    bubbles->setLife(2.5f);
    bubbles->setLifeVar(1.5f);
    bubbles->setStartSize(30);
    bubbles->setStartSizeVar(10);
    bubbles->setEndSize(20);
    bubbles->setEndSizeVar(5);
    addChild(bubbles, 5);
}

void miniGameFishing::buildBoat() {
    float W = playWidth_;
    eng::Vec2 p{W / 2, kAreaHeight + 75};
    eng::Sprite* boat = miniSheetSprite::create("mini_fs_boat_0.png", {320, 150});
    // Anchors the boat near its right end, so that this end sits at p, where the rope hangs.
    boat->setAnchorPoint({0.97f, 0.49f});
    boat->setPosition(p);
    area_->addChild(boat, 1);
    // An empty node that carries rope and hook, so that rotating it swings both around p.
    pivot_ = eng::Node::create();
    pivot_->setPosition(p);
    area_->addChild(pivot_, 2);
    eng::Sprite* pulley = miniSheetSprite::create("mini_fs_boat_1.png", {36, 36});
    pulley->setPosition(p + eng::Vec2(2, 0));
    area_->addChild(pulley, 3);

    rope_ = miniSheetSprite::create("mini_fs_rope_0.png", {10, 80});
    // Anchored at its top, the rope stretches downwards only when scaled.
    rope_->setAnchorPoint({0.5f, 1});
    rope_->setPosition(0, 0);
    pivot_->addChild(rope_, 1);
    // The unscaled rope height is both the resting length and the divisor for the rope's scale:
    // with a height of 80, a length of 200 means a scale of 2.5.
    baseLength_ = length_ = rope_->getContentSize().height;
    swingUp_ = true;

    hook_ = miniSheetSprite::create("mini_fs_hook_0.png", {50, 56});
    hook_->setAnchorPoint({0.5f, 0.95f});
    hook_->setPosition(0, -length_);
    // Attached to the pivot and not to the rope, whose stretching would distort the hook.
    pivot_->addChild(hook_, 2);
    // Kept from the open hook, so the box used for limits and catches stays the same when the
    // picture changes.
    hookSize_ = hook_->getContentSize();

    eng::Sprite* water = miniSheetSprite::create("mini_fs_bg_0.png", {640, 720});
    water->setAnchorPoint({0.5f, 1});
    water->setPosition(W / 2, kAreaHeight);
    // Drawn over area_, which has a lower order here, and so over the fish; kFishZ orders them
    // just within the area.
    addChild(water, 3);
}

void miniGameFishing::updateHookState() {
    pivot_->setRotation(angle_);
    rope_->setScaleY(length_ / baseLength_);
    hook_->setPosition(0, -length_);
}

void miniGameFishing::update(float dt) {
    if (getGameState() != MINI_GAME_PLAYING) return;
    elapsed_ += dt;
    getTimerBar()->onUpdate(dt);
    if (getTimerBar()->getCurTime() <= 0) showGameOver();
    checkAddFish(dt);
    // A false result means this step changed neither angle_ nor length_, so the nodes are already
    // in place.
    if (stepHook(dt)) updateHookState();
}

// Turns back and forth between the two limits; an overshoot is cut to the limit before the
// direction changes.
void miniGameFishing::swing(float dt) {
    if (swingUp_) {
        angle_ += kSwingSpeed * dt;
        if (angle_ >= kSwingLimit) {
            angle_ = kSwingLimit;
            swingUp_ = false;
        }
    } else {
        angle_ -= kSwingSpeed * dt;
        if (angle_ <= -kSwingLimit) {
            angle_ = -kSwingLimit;
            swingUp_ = true;
        }
    }
}

// Advances the hook by one frame. Limits and catches are tested before length_ changes, so they
// use the position set in the previous frame. The angle changes only while swinging, which makes
// the hook travel out and back along a straight line.
bool miniGameFishing::stepHook(float dt) {
    switch (hookState_) {
        case SWINGING:
            swing(dt);
            return true;
        case GOING_OUT:
            if (!isHookInArea()) {
                hookFlyBack();
                return false;
            }
            if (!hooked_) {
                if (miniFishObj* fish = checkHookCollide()) {
                    hookCapSomething(fish);
                    return false;
                }
            }
            length_ += kReelSpeed * dt;
            return true;
        case PAUSING:
            // The frame that uses up the pause still waits and the next one just changes state:
            // with 0.1 seconds and frames of 0.06, the first two count down, the third switches
            // and the fourth reels in.
            if (pause_ > 0) pause_ -= dt;
            else {
                pause_ = 0;
                hookState_ = COMING_BACK;
            }
            return true;
        case COMING_BACK:
            // An empty hook can also catch on its way back, in which case it keeps reeling without
            // a pause.
            if (!hooked_) {
                if (miniFishObj* fish = checkHookCollide()) {
                    hookCapSomething(fish);
                    return false;
                }
            }
            length_ -= kReelSpeed * dt;
            if (length_ <= baseLength_) {
                // Cut to the resting length before the swing resumes, so each throw starts from
                // the same length.
                length_ = baseLength_;
                hookFlyBackDone();
            }
            return true;
        default:
            return true;
    }
}

bool miniGameFishing::onTouchBegan(eng::Touch*, eng::Event*) {
    // Touches during a throw are ignored; the hook must be back and swinging first.
    if (getGameState() == MINI_GAME_PLAYING && hookState_ == SWINGING) hookFlyOut();
    return true;
}

void miniGameFishing::hookFlyOut() {
    hookState_ = GOING_OUT;
    miniSound::getInstance()->playGameSound("mini_se_move");
}

void miniGameFishing::hookFlyBack() {
    if (hookState_ != GOING_OUT) return;
    hookState_ = COMING_BACK;
    miniSound::getInstance()->playGameSound("mini_se_move");
}

// Converts only the hook's centre and builds an upright box around it, so the size doesn't vary
// with the swing angle. A 50 by 56 hook centred at (300, 400) covers x 275 to 325 and y 372 to
// 428.
eng::Rect miniGameFishing::getHookRealBoundary() const {
    eng::Vec2 world = hook_->convertToWorldSpace({hookSize_.width / 2, hookSize_.height / 2});
    eng::Vec2 centre = area_->convertToNodeSpace(world);
    return {centre.x - hookSize_.width / 2, centre.y - hookSize_.height / 2, hookSize_.width, hookSize_.height};
}

bool miniGameFishing::isHookInArea() const {
    eng::Rect r = getHookRealBoundary();
    // The top isn't tested, since the hook hangs from a pivot above the area.
    return r.getMinX() >= kSideMargin && r.getMaxX() <= areaSize_.width - kSideMargin && r.getMinY() >= kBottom;
}

miniFishObj* miniGameFishing::checkHookCollide() const {
    if (hooked_) return nullptr;
    eng::Rect hook = getHookRealBoundary();
    // Takes the first match in list order, not the nearest. The parent check ensures that both
    // boxes are in area_ coordinates.
    for (const auto& fish : fishes_)
        if (fish->getState() == miniFishObj::FREE && fish->getParent() == area_ && fish->getBoundingBox().intersectsRect(hook))
            return fish.get();
    return nullptr;
}

void miniGameFishing::setHookShut(bool shut) {
    miniSheetSprite::show(hook_, shut ? "mini_fs_hook_1.png" : "mini_fs_hook_0.png");
}

void miniGameFishing::hookCapSomething(miniFishObj* fish) {
    setHookShut(true);
    hooked_ = fish;
    // No longer FREE, the fish is passed over by checkHookCollide; stopping its actions keeps the
    // swim from moving it on the hook.
    fish->setState(miniFishObj::HOOKED);
    fish->stopAllActions();
    fish->setOpacity(255);
    // Detached before it joins the hook, while its entry in fishes_ remains. From here on its
    // position is relative to the hook.
    fish->removeFromParentAndCleanup(false);
    fish->setPosition(hookSize_.width / 2, hookSize_.height / 2);
    fish->setRotation(fish->isFlippedX() ? -90.0f : 90.0f);
    hook_->addChild(fish);
    if (hookState_ == GOING_OUT) {
        pause_ = kCatchPause;
        hookState_ = PAUSING;
    }
}

void miniGameFishing::hookFlyBackDone() {
    if (hookState_ != COMING_BACK) return;
    hookState_ = SWINGING;
    setHookShut(false);
    if (hooked_) {
        // The local reference keeps the fish alive through fishCaught even if its entry in fishes_
        // is erased meanwhile. hooked_ is cleared first, leaving the hook free for the next catch.
        eng::RefPtr<miniFishObj> fish = hooked_;
        hooked_ = nullptr;
        fish->fishCaught();
    }
}

void miniGameFishing::onCatchFishObj(miniFishObj* fish) {
    int points = fish->getFishInfo()->score;
    setScore(getScore() + points);
    eng::Size size = fish->getContentSize();
    // Goes through world space, so the points appear at the fish's place in the area whichever
    // node it hangs on.
    eng::Vec2 at = area_->convertToNodeSpace(fish->convertToWorldSpace({size.width / 2, size.height / 2}));
    playGameNumEff(area_, kEffectZ, at + eng::Vec2(0, 30), points, 0);
    miniSound::getInstance()->playGameSound("mini_se_bingo");
}

void miniGameFishing::onObjDisappeared(miniFishObj* fish) {
    // Finds the entry by address; a fish that isn't listed changes nothing.
    auto it = std::find_if(fishes_.begin(), fishes_.end(), [fish](const auto& f) { return f.get() == fish; });
    if (it != fishes_.end()) fishes_.erase(it);
}

miniFishObj* miniGameFishing::addFish(miniObjFishingInfo* kind) {
    miniFishObj* fish = miniFishObj::create(kind, areaSize_.width);
    // A fish that can't be created leaves both the area and the list untouched.
    if (!fish) return nullptr;
    area_->addChild(fish, kFishZ);
    fishes_.emplace_back(fish);
    fish->setDelegate(this);
    return fish;
}

void miniGameFishing::checkAddFish(float dt) {
    for (const auto& kind : kinds_) {
        // A kind's countdown runs only once its showTime has passed and while it isn't on screen:
        // with a showTime of 10 and a countdown of 3, the fish comes after about 13 seconds.
        if (kind->onScreen || kind->showTime >= elapsed_) continue;
        kind->countdown -= dt;
        if (kind->countdown <= 0) addFish(kind.get());
    }
}
