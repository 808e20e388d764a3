/*
 * Runs a side-scrolling flight in which the bird keeps one x while the world moves left past it.
 * After buildGame has set the scene, update bobs the bird while the game waits and hands playing
 * frames to play. That step turns the speed into a distance d, and d drives the scenery, the
 * objects and the spawning, so they keep pace with each other. A touch sets verticalSpeed_, which
 * play turns into height. Eaten objects report back through onEatTagObj, and birdCrash ends the
 * game from either the timer or the ground line.
 */
#include "game/arcade/flybird/miniGameFlyBird.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/arcade/miniGameMath.h"
#include "game/arcade/miniGameUtils.h"
#include "game/arcade/miniSheetSprite.h"
#include "game/arcade/miniSound.h"
#include "game/arcade/miniTimerBar.h"

namespace {
constexpr const char* kClouds = "MiniGames/mini_bg_clouds.png";
constexpr const char* kStars = "MiniGames/mini_bg_stars_0.png";
ENG_ASSET_FILES(kFlyBirdFiles, miniGameFlyBird::kSheet, "MiniGames/mini_se_move.wav",
                "MiniGames/mini_se_bingo.wav", "MiniGames/mini_se_explode.wav");
ENG_ASSET_FRAMES(kFlyBirdFrames, miniGameFlyBird::kSheet, "mini_fb_fg_0.png", "mini_fb_elm_bomb_0.png",
                 "mini_fb_elm_bombexp_0.png", "mini_fb_hills_0.png", "mini_fb_cloud_far_0.png", "mini_fb_cloud_near_0.png");
ENG_ASSET_FRAME_RANGE(kBirdFrames, miniGameFlyBird::kSheet, "mini_fb_bird_%d.png", 0, 3);
ENG_ASSET_FRAME_RANGE(kCoinFrames, miniGameFlyBird::kSheet, "mini_fb_elm_coin_%d.png", 0, 3);

constexpr int kGameIndex = 2;
constexpr float kBirdX = 150;
constexpr float kHoverSpeed = 60;
constexpr float kHoverRange = 30;
// How fast each scenery layer passes, against the distance flown: the farther, the slower.
constexpr float kFarCloudPace = 0.08f;
constexpr float kNearCloudPace = 0.18f;
constexpr float kHillPace = 0.4f;
}  // namespace

// The last step is 60, and the five low heights come only after 30 s of play.
const float miniGameFlyBird::kSpawnHeight[kSpawnHeights] = {300, 340, 380, 420, 460, 500, 540, 580, 620, 660,
                                                            700, 740, 780, 820, 880, 200, 220, 240, 260, 280};

miniGameFlyBird::miniGameFlyBird() { setGameIndex(kGameIndex); }

eng::Scene* miniGameFlyBird::createScene() {
    eng::Scene* scene = eng::Scene::create();
    // A null game leaves the scene empty, and the scene is returned all the same.
    if (miniGameFlyBird* game = create()) scene->addChild(game);
    return scene;
}

bool miniGameFlyBird::buildGame() {
    float H = playHeight_;
    buildScenery();

    bird_ = miniSheetSprite::create("mini_fb_bird_0.png", {90, 76});
    bird_->setPosition(kBirdX, startHeight_);
    world_->addChild(bird_, 10);
    miniSheetSprite::loopForever(bird_, miniSheetSprite::animation("mini_fb_bird_%d.png", 0, 3, 0.08f));

    // Above this height birdJump ignores taps, so repeated hops cannot carry the bird ever higher.
    jumpCeiling_ = H - 120;
    return true;
}

void miniGameFlyBird::buildScenery() {
    float W = playWidth_, H = playHeight_;
    world_ = eng::Layer::create();
    world_->setContentSize({W, H});
    world_->setPosition(0, 0);
    addChild(world_, 0);

    eng::Sprite* clouds = eng::Sprite::create(kClouds);
    clouds->setAnchorPoint({0.5f, 1});
    clouds->setPosition(W / 2, H);
    world_->addChild(clouds, 5);

    for (int i = 0; i < 3; ++i) {
        eng::Sprite* strip = eng::Sprite::create(kStars);
        // The step is one unit less than the picture, so neighbours overlap by one and show no
        // gap. It is set on the first pass, before any position needs it.
        if (i == 0) starWidth_ = strip->getContentSize().width - 1;
        strip->setAnchorPoint({0, 1});
        strip->setPosition(i * starWidth_, H);
        strip->setOpacity(166);
        world_->addChild(strip, 2);
        stars_.emplace_back(strip);
    }
    // Both are plain pointers to strips that stars_ holds references to; onMoveBgPart changes them
    // as strips wrap.
    firstStar_ = stars_.front().get();
    lastStar_ = stars_.back().get();

    farClouds_.build(world_, "mini_fb_cloud_far_0.png", {661, 200}, 0.58f * H, 1);
    nearClouds_.build(world_, "mini_fb_cloud_near_0.png", {661, 220}, 0.38f * H, 1);
    hills_.build(world_, "mini_fb_hills_0.png", {661, 300}, 90, 1);

    for (int i = 0; i < 2; ++i) {
        ground_[i] = miniSheetSprite::create("mini_fb_fg_0.png", {661, 150});
        ground_[i]->setAnchorPoint({0, 0});
        if (i == 0) groundWidth_ = ground_[0]->getContentSize().width - 1;
        ground_[i]->setPosition(i * groundWidth_, 0);
        world_->addChild(ground_[i], 2 + i);
    }
}

void miniGameFlyBird::gameStart() {
    acceleration_ = 10;
    speed_ = 50;
    totalDistance_ = 0;
    // With a gap of zero the first playing frame spawns an object at once.
    nextSpawn_ = 0;
    groundLine_ = 140;
    crashed_ = false;
    miniBaseGame::gameStart();
}

bool miniGameFlyBird::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // The base class sees the touch first, and one it reports as handled makes no hop. The state
    // is read after that call, so a change made there counts here.
    if (!miniBaseGame::onTouchBegan(touch, event) && getGameState() == MINI_GAME_PLAYING) birdJump();
    return true;
}

void miniGameFlyBird::birdJump() {
    if (bird_->getPositionY() > jumpCeiling_ || crashed_) return;
    // The hop replaces the current speed instead of adding to it, so a tap in a fast fall lifts as
    // much as one at rest: 600 against a gravity of 1000 rises for 0.6 s, about 180 units.
    verticalSpeed_ = kHopSpeed;
    miniSound::getInstance()->playGameSound("mini_se_move");
}

void miniGameFlyBird::birdCrash() {
    crashed_ = true;
    bird_->stopAllActions();
    showGameOver();
}

void miniGameFlyBird::update(float dt) {
    if (getGameState() == MINI_GAME_WAITING) hover(dt);
    else if (getGameState() == MINI_GAME_PLAYING) play(dt);
}

// Bobs between 30 below and 30 above startHeight_, 570 to 630 for the default 600. A frame that
// finds its limit reached turns the direction without moving the bird.
void miniGameFlyBird::hover(float dt) {
    float y = bird_->getPositionY();
    if (hoverDirection_ == 1) {
        if (y < startHeight_ + kHoverRange) bird_->setPositionY(y + kHoverSpeed * dt);
        else hoverDirection_ = 0;
    } else {
        if (y > startHeight_ - kHoverRange) bird_->setPositionY(y - kHoverSpeed * dt);
        else hoverDirection_ = 1;
    }
}

// The branch looks at the speed before the gain. With an acceleration of 10 the speed grows by 50
// a second from 50 to 120, about 1.4 s, then by 10 a second, about 38 s more up to 500.
float miniGameFlyBird::nextSpeed(float speed, float acceleration, float dt) {
    if (speed < 120) return speed + acceleration * 5 * dt;
    if (speed > 500) return 500;
    return speed + acceleration * dt;
}

void miniGameFlyBird::play(float dt) {
    playTime_ += dt;
    getTimerBar()->onUpdate(dt);
    if (getTimerBar()->getCurTime() <= 0) birdCrash();
    // A crash above ends the game; the frame finishes moving the world as it began.
    speed_ = nextSpeed(speed_, acceleration_, dt);
    float d = speed_ * dt;
    onMoveFgPart(0.7f * d);
    onMoveBgPart(0.3f * d);
    farClouds_.scroll(kFarCloudPace * d);
    nearClouds_.scroll(kNearCloudPace * d);
    hills_.scroll(kHillPace * d);
    // Hits are tested here against the bird's height from the frame before, since the bird itself
    // moves last.
    onMoveGameObjs(d);

    sinceSpawn_ += d;
    totalDistance_ += d;
    // The gap is a distance, not a time: 300 units take 3 s at speed 100 but 0.6 s at 500.
    if (sinceSpawn_ >= nextSpawn_) {
        addGameObj();
        sinceSpawn_ = 0;
    }

    verticalSpeed_ -= kGravity * dt;
    previousBird_ = {0, bird_->getPositionY()};
    // The x of 3 * d serves the tilt alone: it gives the direction of flight a forward part, while
    // the bird's own x stays as it is.
    eng::Vec2 next{3 * d, dt * verticalSpeed_ + bird_->getPositionY()};
    bird_->setPositionY(next.y);
    bird_->setRotation(-miniGameMath::getOriginAngle(next - previousBird_));
    // The crashed_ test keeps the game from ending twice in a frame where the time ran out as
    // well.
    if (bird_->getPositionY() < groundLine_ && !crashed_) birdCrash();
}

void miniGameFlyBird::addGameObj() {
    int a = miniGameUtils::getRandomInt(0, 100);
    // A bomb needs more than 10 s of play and a roll below 15; otherwise a coin comes.
    int16_t type = playTime_ > 10 && a < 15 ? miniFlyBirdObj::BOMB : miniFlyBirdObj::COIN;
    int index = miniGameUtils::getRandomInt(0, playTime_ < 30 ? 14 : 19);
    float y = kSpawnHeight[index];
    eng::Size window = eng::Director::getInstance()->getVisibleSize();
    // The start lies beyond the right edge, farther out the faster the world moves: 150 past it at
    // speed 50, 600 at speed 500.
    miniFlyBirdObj* object = miniFlyBirdObj::create(type, {window.width + 100 + speed_, y});
    object->setDelegate(this);
    world_->addChild(object, 5);
    objects_.emplace_back(object);
    nextSpawn_ = static_cast<float>(miniGameUtils::getRandomInt(200, 400));
}

void miniGameFlyBird::onMoveGameObjs(float d) {
    eng::Vec2 bird = bird_->getPosition();
    for (size_t i = 0; i < objects_.size();) {
        // This reference keeps the object alive after the erase below until it has left its
        // parent. An erase does not advance i, because the next object slides into the same index.
        eng::RefPtr<miniFlyBirdObj> object = objects_[i];
        object->setPositionX(object->getPositionX() - d);
        if (object->getPositionX() < -200 || object->getState() == miniFlyBirdObj::FINISHED) {
            objects_.erase(objects_.begin() + static_cast<long>(i));
            object->removeFromParentAndCleanup(true);
            continue;
        }
        if (object->getState() == miniFlyBirdObj::FLYING &&
            miniGameMath::GetPtToPtLen(object->getPosition(), bird) < kHitDistance)
            object->onEatObj();
        ++i;
    }
}

void miniGameFlyBird::onMoveFgPart(float d) {
    // Both strips move before either wraps, so a wrapped strip joins the other without a seam.
    for (eng::Sprite* strip : ground_) strip->setPositionX(strip->getPositionX() - d);
    for (int i = 0; i < 2; ++i)
        if (ground_[i]->getPositionX() <= -groundWidth_)
            ground_[i]->setPositionX(ground_[1 - i]->getPositionX() + groundWidth_);
}

// With strips at 0, w and 2w, a total move of w to the left brings the first to -w; it then goes
// to 2w, behind lastStar_, and becomes the last itself. The strips stay in cyclic order in stars_,
// so the neighbour by index is the new first, or the new last when moving right.
void miniGameFlyBird::onMoveBgPart(float d) {
    size_t n = stars_.size();
    for (auto& strip : stars_) strip->setPositionX(strip->getPositionX() - d);
    for (size_t i = 0; i < n; ++i) {
        eng::Sprite* strip = stars_[i].get();
        if (d > 0 && strip->getPositionX() <= -starWidth_) {
            strip->setPositionX(lastStar_->getPositionX() + starWidth_);
            lastStar_ = strip;
            firstStar_ = stars_[(i + 1) % n].get();
        } else if (d < 0 && strip->getPositionX() >= static_cast<float>(n - 1) * starWidth_) {
            strip->setPositionX(firstStar_->getPositionX() - starWidth_);
            firstStar_ = strip;
            lastStar_ = stars_[(i + n - 1) % n].get();
        }
    }
}

// A bomb shortens the timer without ending the game here. The bar is tested earlier in play, so a
// bomb that empties it ends the game on the next frame.
void miniGameFlyBird::onEatTagObj(miniFlyBirdObj* object) {
    eng::Vec2 at = object->getPosition() + eng::Vec2(0, 50);
    if (object->getObjType() == miniFlyBirdObj::BOMB) {
        getTimerBar()->reduceTime(3);
        playGameNumEff(this, kHudZOrder, at, -3, 1);
    } else {
        setScore(getScore() + 10);
        playGameNumEff(this, kHudZOrder, at, 10, 0);
    }
}
