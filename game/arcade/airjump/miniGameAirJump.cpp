/*
 * Runs a climbing game in which items and scenery scroll past a climber who is mostly held between
 * two lines of the screen. buildGame sets up scenery, climber and the first group; update then
 * keeps placing groups ahead, bobs the climber until the first touch and afterwards hands each
 * frame of play to climb. climb works out speed, steering and camera in turn, scrolls the items
 * fully and the background by half, then tests for hits. height_ counts the real climb, and
 * together with the climber's screen y it turns a group's height into a screen position.
 */
#include "game/arcade/airjump/miniGameAirJump.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/event/Touch.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Scene.h"
#include "game/arcade/miniGameDatas.h"
#include "game/arcade/miniGameMath.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniGameUtils.h"
#include "game/arcade/miniSheetSprite.h"
#include "game/arcade/miniSound.h"
#include "game/arcade/miniTimerBar.h"

namespace {
constexpr const char* kClouds = "MiniGames/mini_bg_clouds.png";
constexpr const char* kStars = "MiniGames/mini_bg_stars_0.png";
ENG_ASSET_FILES(kAirJumpFiles, miniGameAirJump::kSheet, "MiniGames/mini_se_move.wav",
                "MiniGames/mini_se_bingo.wav");
ENG_ASSET_FRAME_RANGE(kStarFrames, miniGameAirJump::kSheet, "mini_aj_elem1_n_%d.png", 0, 3);
ENG_ASSET_FRAME_RANGE(kGemFrames, miniGameAirJump::kSheet, "mini_aj_elem2_n_%d.png", 0, 3);
ENG_ASSET_FRAME_RANGE(kRocketFrames, miniGameAirJump::kSheet, "mini_aj_elem3_n_%d.png", 0, 3);
ENG_ASSET_FRAME_RANGE(kIdleFrames, miniGameAirJump::kSheet, "mini_aj_role1_n_%d.png", 0, 3);
ENG_ASSET_FRAME_RANGE(kHopFrames, miniGameAirJump::kSheet, "mini_aj_role1_e_%d.png", 0, 1);
ENG_ASSET_FRAMES(kSceneryFrames, miniGameAirJump::kSheet, "mini_aj_ground_0.png", "mini_aj_cloud_0.png");

constexpr int kGameIndex = 3;
constexpr float kBobSpeed = 10;
constexpr float kBobRange = 5;
// A group is placed once its start is less than this far above the climber's height.
constexpr float kLookAhead = 1500;
constexpr float kGroupGap = 100;
constexpr float kFloorLag = 2000;
constexpr float kCrashDepth = 100;
constexpr float kSideMargin = 20;
constexpr float kDegreesPerG = 57.29578f;
constexpr int kItemZ = 5;
}  // namespace

miniGameAirJump::miniGameAirJump() { setGameIndex(kGameIndex); }

miniGameAirJump::~miniGameAirJump() = default;

eng::Scene* miniGameAirJump::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (miniGameAirJump* game = create()) scene->addChild(game);
    return scene;
}

void miniGameAirJump::onExit() {
    // Only an accelerometer that buildGame switched on is switched off, and just once even if
    // onExit runs again.
    if (accelerometerOn_) {
        if (auto* accelerometer = getEventDispatcher()->getAccelerometer()) accelerometer->setAccelerometerEnabled(false);
        accelerometerOn_ = false;
    }
    miniBaseGame::onExit();
}

bool miniGameAirJump::buildGame() {
    buildScenery();
    miniGameDatas::getAirJumpPosDatas(groups_);

    start_ = {playWidth_ / 2, kLowerLine};
    character_ = miniSheetSprite::create("mini_aj_role1_n_0.png", {90, 100});
    character_->setPosition(start_);
    world_->addChild(character_, 10);
    normalAnimation_ = miniSheetSprite::animation("mini_aj_role1_n_%d.png", 0, 3, 0.15f);
    hopAnimation_ = miniSheetSprite::animation("mini_aj_role1_e_%d.png", 0, 1, 0.15f);
    playNormal();

    // addGameObj needs the world, the loaded groups and the climber's position, so it comes after
    // all three.
    nextGroupHeight_ = 150;
    floorHeight_ = 200;
    addGameObj();

    auto* listener = eng::EventListenerAcceleration::create([this](eng::Acceleration* acc, eng::Event*) { onAcceleration(*acc); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    if (auto* accelerometer = getEventDispatcher()->getAccelerometer()) {
        accelerometer->setAccelerometerEnabled(true);
        accelerometerOn_ = true;
    }
    return true;
}

void miniGameAirJump::buildScenery() {
    float W = playWidth_, H = playHeight_;
    world_ = eng::Layer::create();
    world_->setContentSize({W, H});
    world_->setPosition(0, 0);
    addChild(world_, 0);

    groundClouds_ = eng::Sprite::create(kClouds);
    groundClouds_->setFlippedY(true);
    groundClouds_->setAnchorPoint({0.5f, 0});
    groundClouds_->setPosition(W / 2, 0);
    world_->addChild(groundClouds_, 0);
    // The meadow the jumper starts from rides on the ground clouds and leaves with them.
    eng::Sprite* meadow = miniSheetSprite::create("mini_aj_ground_0.png", {640, 220});
    meadow->setAnchorPoint({0.5f, 0});
    meadow->setPosition(groundClouds_->getContentSize().width / 2, 0);
    groundClouds_->addChild(meadow);

    for (int i = 0; i < 3; ++i) {
        eng::Sprite* strip = eng::Sprite::create(kStars);
        // One unit less than the picture, so neighbouring strips overlap and no gap shows: a
        // picture 1000 high gives strips at 0, 999 and 1998.
        if (i == 0) stripHeight_ = strip->getContentSize().height - 1;
        strip->setAnchorPoint({0, 0});
        strip->setPosition(0, static_cast<float>(i) * stripHeight_);
        strip->setOpacity(166);
        world_->addChild(strip, 2);
        strips_.emplace_back(strip);
        // A cloud on each sparkle strip passes at the strips' half pace, behind the items.
        static const eng::Vec2 kCloudAt[3] = {{150, 400}, {480, 330}, {260, 250}};
        eng::Sprite* cloud = miniSheetSprite::create("mini_aj_cloud_0.png", {260, 140});
        cloud->setPosition(kCloudAt[i]);
        if (i == 1) cloud->setScale(0.8f);
        strip->addChild(cloud);
    }
    firstStrip_ = strips_.front().get();
    lastStrip_ = strips_.back().get();
}

void miniGameAirJump::playNormal() {
    character_->stopAllActions();
    miniSheetSprite::loopForever(character_, normalAnimation_.get());
}

void miniGameAirJump::gameStart() {
    rocketTime_ = 0;
    level_ = 1;
    started_ = false;
    fingerDown_ = false;
    characterX_ = character_->getPositionX();
    // height_ starts equal to the climber's screen y, so a group's height and its screen position
    // agree until the first scroll.
    height_ = character_->getPositionY();
    crashed_ = false;
    miniBaseGame::gameStart();
}

bool miniGameAirJump::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    fingerDown_ = true;
    if (!miniBaseGame::onTouchBegan(touch, event) && getGameState() == MINI_GAME_PLAYING) {
        // Dividing by the game scale brings the touch into the play area's units, which steer
        // compares with the climber's x.
        touch_ = touch->getLocation() / miniGameShared::getInstance()->getCurGameScale();
        if (!started_) {
            birdJump();
            started_ = true;
        }
    }
    return true;
}

void miniGameAirJump::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (getGameState() == MINI_GAME_PLAYING) touch_ = touch->getLocation() / miniGameShared::getInstance()->getCurGameScale();
}

void miniGameAirJump::onTouchEnded(eng::Touch*, eng::Event*) { fingerDown_ = false; }

void miniGameAirJump::onAcceleration(const eng::Acceleration& acc) {
    if (getGameState() != MINI_GAME_PLAYING || fingerDown_) {
        tilt_ = 0;
        return;
    }
    // The reading in g is treated as radians: 0.5 g gives about 28.6 degrees and a tilt of 0.48.
    float angle = static_cast<float>(acc.x * kDegreesPerG);
    // The change is measured from the last accepted angle, so jitter under 2 degrees is dropped
    // while a slow drift still gets through once it adds up.
    if (std::fabs(angle - lastTiltAngle_) < 2) return;
    lastTiltAngle_ = angle;
    float t = std::clamp(angle / 60, -1.0f, 1.0f);
    tilt_ = std::fabs(t) < 0.1f ? 0 : t;
}

void miniGameAirJump::birdJump() {
    // The speed is replaced, not added to, so a hop is equally strong whether the climber was
    // rising or falling.
    verticalSpeed_ = kHopSpeed;
    miniSound::getInstance()->playGameSound("mini_se_move");
}

void miniGameAirJump::birdCrash() {
    crashed_ = true;
    character_->stopAllActions();
    showGameOver();
}

void miniGameAirJump::update(float dt) {
    addGameObj();
    if (!started_) {
        bob(dt);
        return;
    }
    if (getGameState() != MINI_GAME_PLAYING) return;
    climb(dt);
}

void miniGameAirJump::bob(float dt) {
    float y = character_->getPositionY();
    // 1 moves up and 0 down, turning about 5 either side of the start height, so near 195 and 205.
    if (hoverDirection_ == 1) {
        if (y < start_.y + kBobRange) character_->setPositionY(y + kBobSpeed * dt);
        else hoverDirection_ = 0;
    } else {
        if (y > start_.y - kBobRange) character_->setPositionY(y - kBobSpeed * dt);
        else hoverDirection_ = 1;
    }
}

float miniGameAirJump::fallSpeed(float speed, float dt) { return std::max(-kMaxFall, speed - kGravity * dt); }

miniGameAirJump::Camera miniGameAirJump::camera(float y, float dy, float height, float floorHeight) {
    // Above the upper line the surplus becomes scroll: y 490 and dy 30 give y 500 and scroll 20.
    // Below the lower line a fall scrolls the world back up, y 205 and dy -10 giving y 200 and
    // scroll -5, until height is within 200 of the floor; from there the climber drops down the
    // screen.
    float next = y + dy;
    if (next > kUpperLine) return {kUpperLine, next - kUpperLine};
    if (next < kLowerLine && height > floorHeight + 200) return {kLowerLine, next - kLowerLine};
    return {next, 0};
}

float miniGameAirJump::steer(float x, float dt) const {
    if (fingerDown_) {
        float gap = touch_.x - x;
        // Gaps up to 3 are left alone so the climber does not tremble under the finger. At 60
        // frames a second the step is capped at 10 per frame; full tilt below gives 15.
        if (std::fabs(gap) > 3) x += std::clamp(gap, -kSideSpeed * dt, kSideSpeed * dt);
    } else if (std::fabs(tilt_) > 0.05f) {
        x += kSideSpeed * dt * tilt_ * 1.5f;
    }
    return std::clamp(x, kSideMargin, playWidth_ - kSideMargin);
}

void miniGameAirJump::climb(float dt) {
    if (getTimerBar()->getCurTime() <= 0) {
        birdCrash();
        return;
    }
    getTimerBar()->onUpdate(dt);
    playTime_ += dt;
    if (rocketTime_ > 0) {
        rocketTime_ -= dt;
        // A rocket overrides gravity and any hop. When it runs out the climber still has this
        // upward speed and coasts on until gravity uses it up.
        verticalSpeed_ = kRocketSpeed;
    } else {
        verticalSpeed_ = fallSpeed(verticalSpeed_, dt);
    }
    float dy = dt * verticalSpeed_;
    float x = steer(character_->getPositionX(), dt);
    Camera view = camera(character_->getPositionY(), dy, height_, floorHeight_);
    character_->setPosition(x, view.y);
    if (view.scroll != 0) {
        onMoveBgPart(0.5f * view.scroll);
        onMoveGameObjs(view.scroll);
    }
    characterX_ = x;
    height_ += dy;
    // The floor only rises. A best height of 2500 puts it at 500, and the run ends at 400, which
    // is 2100 below the best.
    floorHeight_ = std::max(floorHeight_, height_ - kFloorLag);
    checkCollide();
    if (height_ <= floorHeight_ - kCrashDepth && !crashed_) birdCrash();
}

void miniGameAirJump::checkCollide() {
    // onEatObj can lead back into this class, so the loop runs on a copy whose references also
    // keep the items alive.
    std::vector<eng::RefPtr<miniAirJumpObj>> items = items_;
    eng::Vec2 at = character_->getPosition();
    for (const auto& item : items)
        if (item->getState() == miniAirJumpObj::WAITING && miniGameMath::GetPtToPtLen(item->getPosition(), at) < kHitDistance)
            item->onEatObj();
}

void miniGameAirJump::onEatTagObj(miniAirJumpObj* item) {
    int16_t type = item->getObjType();
    int points = miniAirJumpObj::pointsOf(type);
    setScore(getScore() + points);
    if (type == miniAirJumpObj::ROCKET) rocketTime_ = kRocketSeconds;
    else birdJump();
    // world_ itself stays at the origin while its children move, so an item's position also fits
    // this node.
    playGameNumEff(this, kHudZOrder, item->getPosition() + eng::Vec2(0, 30), points, 0);
    character_->stopAllActions();
    if (hopAnimation_->getFrames().empty()) {
        playNormal();
        return;
    }
    character_->runAction(eng::Sequence::create(
        {eng::Animate::create(hopAnimation_.get()), eng::CallFunc::create([this] { playNormal(); })}));
}

miniObjPosGroupInfo* miniGameAirJump::randomGroupOfLevel(int level) const {
    std::vector<miniObjPosGroupInfo*> candidates;
    for (const auto& group : groups_)
        if (group->level == level) candidates.push_back(group.get());
    // With no candidates the random range would be 0 to -1; the null also tells addGameObj that
    // the level has no groups.
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(miniGameUtils::getRandomInt(0, static_cast<int>(candidates.size()) - 1))];
}

miniAirJumpObj* miniGameAirJump::addItem(int16_t type, eng::Vec2 position) {
    miniAirJumpObj* item = miniAirJumpObj::create(type, position);
    item->setDelegate(this);
    world_->addChild(item, kItemZ);
    items_.emplace_back(item);
    return item;
}

void miniGameAirJump::addGameObj() {
    if (height_ + kLookAhead <= nextGroupHeight_) return;
    eng::RefPtr<miniObjPosGroupInfo> group = nextGroup_;
    if (!group) group = randomGroupOfLevel(level_);
    if (!group) return;
    // With height_ 1000, the climber at y 500 and the next group at 2450, the group's base lands
    // at y 1950.
    eng::Vec2 base{playWidth_ / 2, nextGroupHeight_ - height_ + character_->getPositionY()};
    for (const auto& position : group->items) addItem(position->type, base + position->point);
    // Each placed group draws the next from one level up. When that level has none, nextGroup_ is
    // null and level_ stays put, so later calls pick at random from the highest level reached.
    nextGroup_ = randomGroupOfLevel(level_ + 1);
    if (nextGroup_) ++level_;
    // A negative length in the data would pile every later group onto this one.
    nextGroupHeight_ += std::max<float>(0, group->length) + kGroupGap;
}

void miniGameAirJump::onMoveGameObjs(float s) {
    for (size_t i = 0; i < items_.size();) {
        eng::RefPtr<miniAirJumpObj> item = items_[i];
        item->setPositionY(item->getPositionY() - s);
        // Items up to 500 below the edge are kept, since a fall can scroll them back into view.
        if (item->getPositionY() < -500 || item->getState() == miniAirJumpObj::FINISHED) {
            item->stopAllActions();
            items_.erase(items_.begin() + static_cast<long>(i));
            item->removeFromParentAndCleanup(true);
            continue;
        }
        ++i;
    }
}

void miniGameAirJump::onMoveBgPart(float s) {
    size_t n = strips_.size();
    // Every strip moves before any wraps, so a wrapped strip joins the ring without a seam.
    for (auto& strip : strips_) strip->setPositionY(strip->getPositionY() - s);
    for (size_t i = 0; i < n; ++i) {
        eng::Sprite* strip = strips_[i].get();
        // With strips 999 high, ones at -999, 0 and 999 become 0, 999 and 1998 as the lowest joins
        // on top.
        if (s > 0 && strip->getPositionY() <= -stripHeight_) {
            strip->setPositionY(lastStrip_->getPositionY() + stripHeight_);
            lastStrip_ = strip;
            firstStrip_ = strips_[(i + 1) % n].get();
        } else if (s < 0 && strip->getPositionY() >= static_cast<float>(n - 1) * stripHeight_) {
            strip->setPositionY(firstStrip_->getPositionY() - stripHeight_);
            firstStrip_ = strip;
            lastStrip_ = strips_[(i + n - 1) % n].get();
        }
    }
    if (groundClouds_) {
        groundClouds_->setPositionY(groundClouds_->getPositionY() - s);
        // Once this far down the ground is gone for good; the pointer is cleared because removal
        // may free the node.
        if (groundClouds_->getPositionY() < -1000) {
            groundClouds_->removeFromParentAndCleanup(true);
            groundClouds_ = nullptr;
        }
    }
}
