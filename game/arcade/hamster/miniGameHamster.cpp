/*
 * Pops hamsters, clocks and bombs out of a grid of holes and scores the taps on them. While
 * playing, update runs the timer, derives level_ from the elapsed time and, when the interval is
 * over, calls addHamster and draws the next interval. A tap goes through startHit to onHit, which
 * picks at most one object and clicks it. The object reports back through onClickedHamsterObj for
 * the reward and onObjDisappeared to leave objects_, the list that also tells which holes are
 * taken.
 */
#include "game/arcade/hamster/miniGameHamster.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/Touch.h"
#include "game/arcade/miniGameUtils.h"
#include "game/arcade/miniSheetSprite.h"
#include "game/arcade/miniSound.h"
#include "game/arcade/miniTimerBar.h"

namespace {
ENG_ASSET_FILES(kHamsterFiles, miniGameHamster::kSheet, "MiniGames/mini_se_move.wav",
                "MiniGames/mini_se_bubble.wav", "MiniGames/mini_se_bingo.wav", "MiniGames/mini_se_explode.wav");
ENG_ASSET_FRAMES(kHamsterFrames, miniGameHamster::kSheet, "mini_hm_timer_n_0.png", "mini_hm_bomb_n_0.png",
                 "mini_hm_bomb_d_0.png", "mini_hm_bg_wave_0.png", "mini_hm_front_0.png");
ENG_ASSET_FRAME_RANGE(kHamsterUp, miniGameHamster::kSheet, "mini_hm_hamster%d_n_0.png", 0, 5);
ENG_ASSET_FRAME_RANGE(kHamsterHit, miniGameHamster::kSheet, "mini_hm_hamster%d_d_0.png", 0, 5);
ENG_ASSET_FRAME_RANGE(kGround, miniGameHamster::kSheet, "mini_hm_box_%d.png", 0, 4);

constexpr int kGameIndex = 1;
constexpr float kAreaSize = 640;
// An object farther than this from its raised position cannot be hit, even when the tap lies
// inside its box.
constexpr float kUpTolerance = 60;
constexpr float kHitLockSeconds = 0.1f;
constexpr int kEffectZ = 100;
}  // namespace

miniGameHamster::miniGameHamster() { setGameIndex(kGameIndex); }

// The wave lies on the sky, under the clouds and sparkles.
void miniGameHamster::addBackdrop() {
    eng::Sprite* wave = miniSheetSprite::create("mini_hm_bg_wave_0.png", {640, 240});
    wave->setColor({252, 247, 244});
    wave->setAnchorPoint({0.5f, 1});
    wave->setPosition(playWidth_ / 2, 910);
    addChild(wave, 0);
}

bool miniGameHamster::buildGame() {
    float W = playWidth_;
    area_ = eng::Node::create();
    area_->setContentSize({kAreaSize, kAreaSize});
    area_->setPosition((W - kAreaSize) / 2, 130);
    addChild(area_, 1);
    char name[32];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "mini_hm_box_%d.png", i);
        ground_[i] = miniSheetSprite::create(name, {kAreaSize, kAreaSize});
        ground_[i]->setAnchorPoint({0, 0});
        ground_[i]->setPosition(0, 0);
        // The boxes take depths 0 to 40 in tens. A hamster of row r gets r * 10 + 9, so it draws
        // in front of box r and behind box r + 1; row 1 sits at 19, between 10 and 20.
        area_->addChild(ground_[i], i * 10);
    }
    // The hedge in front of the field covers its cut foot; it stays below the last row.
    eng::Sprite* front = miniSheetSprite::create("mini_hm_front_0.png", {640, 180});
    front->setAnchorPoint({0.5f, 0});
    front->setPosition(W / 2, 0);
    addChild(front, 2);
    return true;
}

void miniGameHamster::gameStart() {
    // An interval of zero makes the first playing frame spawn at once.
    interval_ = 0;
    miniBaseGame::gameStart();
}

// Level 0 gives 80 to 200, so 0.8 to 2 s; level 100 gives 30 to 50, so 0.3 to 0.5 s.
void miniGameHamster::intervalRange(int level, int& low, int& high) {
    float g = 1 - static_cast<float>(level) / 100.0f;
    low = static_cast<int>((g * 0.5f + 0.3f) * 100);
    high = static_cast<int>((g * 1.5f + 0.5f) * 100);
}

void miniGameHamster::update(float dt) {
    if (getGameState() != MINI_GAME_PLAYING) return;
    elapsed_ += dt;
    getTimerBar()->onUpdate(dt);
    if (getTimerBar()->getCurTime() <= 0) showGameOver();
    sinceSpawn_ += dt;
    // The level is 50 after 30 s and stays at 100 from 60 s on. Without the limit the interval
    // bounds would go on shrinking below zero.
    level_ = static_cast<int16_t>(std::min(100, static_cast<int>(elapsed_ / 60 * 100)));
    if (sinceSpawn_ < interval_) return;
    // Late in the game one spawn may try up to three hamsters. Each try draws its own hole and can
    // fail on a taken one, so fewer may appear.
    if (elapsed_ > 20 && miniGameUtils::getRandomBool(30)) addHamster();
    if (elapsed_ > 50 && miniGameUtils::getRandomBool(30)) addHamster();
    addHamster();
    int low, high;
    intervalRange(level_, low, high);
    interval_ = static_cast<float>(miniGameUtils::getRandomInt(low, high)) / 100.0f;
    sinceSpawn_ = 0;
}

// Of the rolls 0 to 99, ten give a clock, fifteen a bomb, thirty a kind from 6 to 7 and forty-five
// a kind from 2 to 5.
int16_t miniGameHamster::typeForRoll(int c, float elapsed) {
    int16_t type;
    if (c <= 9) type = miniHamsterObj::CLOCK;
    else if (c <= 24) type = miniHamsterObj::BOMB;
    else if (c <= 54) type = static_cast<int16_t>(miniGameUtils::getRandomInt(6, 7));
    else type = static_cast<int16_t>(miniGameUtils::getRandomInt(2, 5));
    // In the first 5 s clocks and bombs turn into plain hamsters. The comparison needs both to be
    // numbered below the hamster kinds.
    if (elapsed < 5 && type <= miniHamsterObj::BOMB) type = static_cast<int16_t>(miniGameUtils::getRandomInt(2, 5));
    return type;
}

void miniGameHamster::addHamster() {
    int row = miniGameUtils::getRandomInt(0, 3);
    int col = miniGameUtils::getRandomInt(0, 2);
    int c = miniGameUtils::getRandomInt(0, 99);
    int16_t type = typeForRoll(c, elapsed_);
    // A taken hole ends the try without another draw. This keeps one object to a hole, so the
    // first match in getHamsterObjByPos is the only one.
    if (getHamsterObjByPos(col, row)) return;
    miniHamsterObj* object = miniHamsterObj::create(type, static_cast<int16_t>(col), static_cast<int16_t>(row));
    area_->addChild(object, row * 10 + 9);
    objects_.emplace_back(object);
    object->setDelegate(this);
    object->setSpeedVal(level_);
    // The object starts to move last, when its delegate and speed are already set.
    object->popUp();
}

miniHamsterObj* miniGameHamster::getHamsterObjByPos(int col, int row) const {
    for (const auto& object : objects_)
        if (object->getHoleCol() == col && object->getHoleRow() == row) return object.get();
    return nullptr;
}

bool miniGameHamster::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Taps are converted to the space of area_, the parent of the objects, so they compare
    // directly with their boxes and positions.
    if (getGameState() == MINI_GAME_PLAYING) startHit(area_->convertToNodeSpace(touch->getLocation()));
    return true;
}

void miniGameHamster::startHit(eng::Vec2 point) {
    // Taps within 0.1 s of an accepted one are dropped, whether or not that one hit anything.
    if (hitLock_) return;
    hitPoint_ = point;
    hitLock_ = true;
    onHit();
    scheduleOnce([this](float) { hitOver(); }, kHitLockSeconds, "hitOver");
}

void miniGameHamster::onHit() {
    for (const auto& object : objects_) {
        if (object->getState() != miniHamsterObj::UP) continue;
        if (!object->getBoundingBox().containsPoint(hitPoint_)) continue;
        if (object->getPosition().distance(object->getUpPosition()) >= kUpTolerance) continue;
        // Clicking can lead to onObjDisappeared, which erases from objects_. The extra reference
        // keeps the object alive through the call, and the return leaves the loop before its
        // iterator is used again.
        eng::RefPtr<miniHamsterObj> hit = object;
        hit->onClickObj();
        return;
    }
}

void miniGameHamster::onClickedHamsterObj(miniHamsterObj* object) {
    int16_t type = object->getObjType();
    // The number appears over the raised position, wherever the object is in its movement.
    eng::Vec2 at = object->getUpPosition() + eng::Vec2(0, 30);
    if (type == miniHamsterObj::CLOCK) {
        getTimerBar()->addTime(3);
        miniSound::getInstance()->playGameSound("mini_se_bingo");
        playGameNumEff(area_, kEffectZ, at, 3, 1);
    } else if (type == miniHamsterObj::BOMB) {
        getTimerBar()->reduceTime(3);
        miniSound::getInstance()->playGameSound("mini_se_explode");
        playGameNumEff(area_, kEffectZ, at, -3, 1);
    } else {
        int points = miniHamsterObj::pointsOf(type);
        setScore(getScore() + points);
        miniSound::getInstance()->playGameSound("mini_se_bubble");
        playGameNumEff(area_, kEffectZ, at, points, 0);
    }
}

// Erasing drops the game's reference and frees the hole for addHamster; an object not in the list
// is ignored.
void miniGameHamster::onObjDisappeared(miniHamsterObj* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [object](const auto& o) { return o.get() == object; });
    if (it != objects_.end()) objects_.erase(it);
}
