/*
 * Plays a timed round of darts in which each dart slides in, is aimed with a finger held down and
 * is thrown on release. dartState_ drives it: loadDart sets LOADING, loadDartDone LOADED,
 * startAimmingTarget AIMING and shootOutDart THROWN, after which onDartHitted scores the landing
 * and loads the next dart. The touch handlers turn the finger into a wheel direction and speed,
 * and update moves the aim by them and swings the power. The aim, the landing and the darts are in
 * board_ coordinates, while touches and the wheel are in those of the play area.
 */
#include "game/arcade/dart/miniGameDart.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "game/arcade/miniGameMath.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniGameUtils.h"
#include "game/arcade/miniSheetSprite.h"
#include "game/arcade/miniSound.h"
#include "game/arcade/miniTimerBar.h"

namespace {
ENG_ASSET_FILES(kDartFiles, miniGameDart::kSheet, "MiniGames/mini_se_move.wav",
                "MiniGames/mini_se_hitted.wav");
ENG_ASSET_FRAMES(kDartFrames, miniGameDart::kSheet, "mini_dt_target_plant.png", "mini_dt_aim_frame.png",
                 "mini_dt_aim_power.png", "mini_dt_dart_xl_1.png", "mini_dt_dart_xl_2.png", "mini_dt_control_wheel.png",
                 "mini_dt_control_center.png", "mini_dt_dart_r_0.png", "mini_dt_dart_n_0.png", "mini_dt_stand_0.png",
                 "mini_dt_hills_0.png");

constexpr int kGameIndex = 7;
// Ring radii around the target's centre, in board units and ascending; scoreAt tests them in this
// order. kDoubleOut equals kAimLimit, so an aim pushed to its limit sits on the outer edge, where
// a dart scores 0.
constexpr float kBull = 11, kOuterBull = 20, kTrebleIn = 108, kTrebleOut = 123, kDoubleIn = 181, kDoubleOut = 196;
// Smaller than kDoubleIn, so an aim starts out well inside the board.
constexpr float kFirstAimRange = 156;
constexpr float kEdgeTolerance = 1e-3f;
constexpr int kEffectZ = 100;
}  // namespace

const int miniGameDart::kSectorValue[kSectors] = {6, 13, 4, 18, 1, 20, 5, 12, 9, 14, 11, 8, 16, 7, 19, 3, 17, 2, 15, 10};

miniGameDart::miniGameDart() { setGameIndex(kGameIndex); }

eng::Scene* miniGameDart::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (miniGameDart* game = create()) scene->addChild(game);
    return scene;
}

bool miniGameDart::buildGame() {
    buildScenery();
    float W = playWidth_, H = playHeight_;

    board_ = eng::Node::create();
    board_->setContentSize({kBoardSize, kBoardSize});
    // Centres the square board in the play area, whatever the latter's proportions.
    board_->setPosition((W - kBoardSize) / 2, (H - kBoardSize) / 2);
    addChild(board_, 1);
    dartboard_ = miniSheetSprite::create("mini_dt_target_plant.png", {460, 460});
    // Puts the target's top edge on the board's top edge: with a content height of 460 the centre
    // is at y = 640 - 230 = 410.
    dartboard_->setPosition(320, kBoardSize - dartboard_->getContentSize().height / 2);
    board_->addChild(dartboard_, 0);
    targetCentre_ = dartboard_->getPosition();
    // The stand the board hangs on, behind it; its top hides behind the board's lower rim.
    eng::Sprite* stand = miniSheetSprite::create("mini_dt_stand_0.png", {200, 340});
    stand->setAnchorPoint({0.5f, 1});
    stand->setPosition(targetCentre_.x, targetCentre_.y - 190);
    board_->addChild(stand, -1);

    aimFrame_ = miniSheetSprite::create("mini_dt_aim_frame.png", {72, 72});
    aimFrame_->setPosition(0, 0);
    aimFrame_->setVisible(false);
    board_->addChild(aimFrame_, 90);
    aimPower_ = miniSheetSprite::create("mini_dt_aim_power.png", {244, 244});
    // As a child of the aim frame the power disc moves and hides with it; its scale, 0 to 1, shows
    // power_.
    aimPower_->setPosition(aimFrame_->getContentSize().width / 2, aimFrame_->getContentSize().height / 2);
    aimPower_->setScale(0);
    aimFrame_->addChild(aimPower_);

    gauge_ = miniSheetSprite::create("mini_dt_dart_xl_1.png", {60, 300});
    // Low at the left, clear of the screen's edge and of the board's rim, with room for the
    // marker that sticks out on either side of it.
    gauge_->setPosition(targetCentre_ + eng::Vec2(-250, -220));
    gauge_->setCascadeOpacityEnabled(true);
    board_->addChild(gauge_, 91);
    marker_ = miniSheetSprite::create("mini_dt_dart_xl_2.png", {90, 30});
    marker_->setVisible(false);
    gauge_->addChild(marker_);
    // Needs the marker, the gauge and the board already attached to this node, because it measures
    // the marker through world space.
    placePowerMarker({gauge_->getContentSize().width / 2, gauge_->getContentSize().height / 2});

    wheel_ = miniSheetSprite::create("mini_dt_control_wheel.png", {220, 220});
    wheel_->setVisible(false);
    // A child of the game and not of board_, so its position can be compared directly with touch_.
    addChild(wheel_, kHudZOrder);
    wheelSize_ = wheel_->getContentSize();
    knob_ = miniSheetSprite::create("mini_dt_control_center.png", {80, 80});
    knob_->setPosition(wheelSize_.width / 2, wheelSize_.height / 2);
    wheel_->addChild(knob_);

    home_ = {320, 10};
    return true;
}

void miniGameDart::buildScenery() {
    float W = playWidth_;
    eng::Sprite* hills = miniSheetSprite::create("mini_dt_hills_0.png", {640, 300});
    hills->setAnchorPoint({0.5f, 0});
    hills->setPosition(W / 2, 0);
    addChild(hills, 0);
}

void miniGameDart::gameStart() {
    playTime_ = 0;
    thrown_ = 1;
    aimingTime_ = 0;
    miniBaseGame::gameStart();
    dartState_ = LOADING;
    loadDart();
}

void miniGameDart::loadDart() {
    dartState_ = LOADING;
    dart_ = miniSheetSprite::create("mini_dt_dart_r_0.png", {44, 150});
    dart_->setAnchorPoint({0.5f, 1});
    dart_->setPosition(home_ + eng::Vec2(0, -200));
    board_->addChild(dart_, 10);
    dart_->runAction(eng::Sequence::create({eng::MoveTo::create(1, home_ + eng::Vec2(0, 30)), eng::MoveTo::create(0.1f, home_),
                                            eng::CallFunc::create([this] { loadDartDone(); })}));
}

void miniGameDart::loadDartDone() {
    dartState_ = LOADED;
    miniSound::getInstance()->playGameSound("mini_se_move");
    // A finger already held down starts aiming without a new touch. Moves made during loading
    // changed just touch_, so the wheel is brought up to date here.
    if (fingerDown_) {
        startAimmingTarget();
        onControlWheel(touch_);
    }
}

// Undoes the game's scale so the point compares with playWidth_, playHeight_ and the wheel's
// position.
eng::Vec2 miniGameDart::playAreaPoint(eng::Touch* touch) const {
    return touch->getLocation() / miniGameShared::getInstance()->getCurGameScale();
}

bool miniGameDart::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (miniBaseGame::onTouchBegan(touch, event)) return true;
    // Recorded before the state check, since loadDartDone later asks whether the finger is down
    // and where.
    fingerDown_ = true;
    touch_ = playAreaPoint(touch);
    if (getGameState() != MINI_GAME_PLAYING) return true;
    showCtlWheel(touch_);
    if (dartState_ == LOADED) startAimmingTarget();
    return true;
}

void miniGameDart::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touch_ = playAreaPoint(touch);
    if (getGameState() == MINI_GAME_PLAYING && dartState_ == AIMING) onControlWheel(touch_);
}

void miniGameDart::onTouchEnded(eng::Touch*, eng::Event*) {
    // Cleared even when the game isn't playing, so a released finger can't start the next aim. A
    // release during LOADING or LOADED hides the wheel but throws nothing.
    fingerDown_ = false;
    if (getGameState() != MINI_GAME_PLAYING) return;
    hideCtlWheel();
    if (dartState_ == AIMING) shootOutDart();
}

void miniGameDart::startAimmingTarget() {
    float length = static_cast<float>(miniGameUtils::getRandomInt(0, static_cast<int>(kFirstAimRange)));
    float direction = static_cast<float>(miniGameUtils::getRandomInt(0, 360));
    // Called before dartState_ becomes AIMING, so the dart itself stays at home until the next
    // update moves it.
    moveAimFocusTo(targetCentre_ + miniGameMath::getVectorBySpeedAndAngle(length, direction));
    aimFrame_->setVisible(true);
    marker_->setVisible(true);
    dartState_ = AIMING;
    aimingTime_ = 0;
    // Starts the swing between 0 and 0.5, so a quick release doesn't give a fixed power.
    power_ = static_cast<float>(miniGameUtils::getRandomInt(0, 50)) / 100.0f;
    powerRising_ = true;
}

void miniGameDart::moveAimFocusTo(eng::Vec2 p) {
    if (!dart_) return;
    aim_ = p;
    // The dart follows the aim fully sideways but only slightly upwards: with a play height of
    // 1000, an aim at y = 410 lifts it 41 above home_.
    if (dartState_ == AIMING) dart_->setPosition(p.x, home_.y + p.y / playHeight_ * 100);
    aimFrame_->setPosition(p);
}

void miniGameDart::showCtlWheel(eng::Vec2 t) {
    float hw = wheelSize_.width / 2, hh = wheelSize_.height / 2;
    // Keeps the whole wheel inside the play area, which must be at least as large as the wheel for
    // the clamp to be valid.
    wheel_->setPosition(std::clamp(t.x, hw, playWidth_ - hw), std::clamp(t.y, hh, playHeight_ - hh));
    wheel_->setOpacity(0);
    wheel_->setVisible(true);
    wheel_->stopAllActions();
    wheel_->runAction(eng::FadeIn::create(0.5f));
    wheelDirection_ = 0;
    wheelSpeed_ = 0;
    // Run after placing the wheel: near an edge the finger is off its centre and steers at once.
    // With a 220 wide wheel, a touch at x = 50 puts the centre at 110, a pull of 60 to the left.
    onControlWheel(t);
}

void miniGameDart::hideCtlWheel() {
    wheelDirection_ = 0;
    wheelSpeed_ = 0;
    wheel_->stopAllActions();
    wheel_->setVisible(false);
}

// Turns the finger's offset from the wheel's centre into a direction and a speed. The distance is
// capped at r so the knob stays within the rim, and the power of 1.5 makes small pulls gentle:
// half of r gives 0.35 * 150, about 53 units a second.
void miniGameDart::onControlWheel(eng::Vec2 t) {
    eng::Vec2 offset = t - wheel_->getPosition();
    wheelDirection_ = miniGameMath::getOriginAngle(offset);
    float r = wheelSize_.width / 2 - knob_->getContentSize().width / 2;
    float d = std::min(static_cast<float>(miniGameMath::GetPtToPtLen(t, wheel_->getPosition())), r);
    wheelSpeed_ = r > 0 ? std::pow(d / r, 1.5f) * kWheelTopSpeed : 0;
    knob_->setPosition(eng::Vec2(wheelSize_.width / 2, wheelSize_.height / 2) +
                       miniGameMath::getVectorBySpeedAndAngle(d, wheelDirection_));
}

void miniGameDart::update(float dt) {
    if (getGameState() != MINI_GAME_PLAYING) return;
    playTime_ += dt;
    getTimerBar()->onUpdate(dt);
    if (getTimerBar()->getCurTime() <= 0) showGameOver();
    // Runs in any dart state; drift gathered while a dart loads is discarded, as
    // startAimmingTarget sets a new aim.
    onUpdateCtl(dt);
    if (dartState_ == AIMING) {
        aimingTime_ += dt;
        updateAimMark(dt);
    }
}

void miniGameDart::onUpdateCtl(float dt) {
    eng::Vec2 p = aim_ + miniGameMath::getVectorBySpeedAndAngle(dt * wheelSpeed_, wheelDirection_);
    eng::Vec2 v = p - targetCentre_;
    float length = v.length();
    // Pulls an aim beyond the limit back along its own direction, so it slides around the edge: at
    // length 200 the offset is scaled by 196 / 200 = 0.98.
    if (length > kAimLimit) p = targetCentre_ + v * (kAimLimit / length);
    moveAimFocusTo(p);
}

// Grows linearly from 1 to 3.8 over the first minute and then stays there; after 30 seconds it is
// 2.4. One sweep of the power from 0 to 1 thus shortens from 1 second to about 0.26.
float miniGameDart::swingFactor(float playTime) { return 1 + 2.8f * std::min(playTime / 60, 1.0f); }

// Moves power_ up and down between 0 and 1, dropping any overshoot at the ends. The marker's side
// flips only at 0, when it is at the gauge's middle, so it passes through without a jump. With a
// gauge height of 300, e is 140 and a power of 0.5 puts the marker 70 from the middle.
void miniGameDart::updateAimMark(float dt) {
    float step = dt * swingFactor(playTime_);
    if (powerRising_) {
        power_ += step;
        if (power_ > 1) {
            power_ = 1;
            powerRising_ = false;
        }
    } else {
        power_ -= step;
        if (power_ < 0) {
            power_ = 0;
            powerRising_ = true;
            markerSide_ = !markerSide_;
        }
    }
    aimPower_->setScale(power_);
    float e = gauge_->getContentSize().height / 2 - 10;
    eng::Vec2 centre{gauge_->getContentSize().width / 2, gauge_->getContentSize().height / 2};
    placePowerMarker(centre + eng::Vec2(0, markerSide_ ? e * power_ : -e * power_));
}

// The marker is wider than the gauge dart, which stands near the frame's left edge: where it
// would stick out of the play area it is moved back in, so the whole mark stays on screen.
void miniGameDart::placePowerMarker(eng::Vec2 wanted) {
    // Placed first and measured afterwards, as the corners below come from its actual position.
    marker_->setPosition(wanted);
    eng::Size size = marker_->getContentSize();
    eng::Vec2 a = convertToNodeSpace(marker_->convertToWorldSpace({0, 0}));
    eng::Vec2 b = convertToNodeSpace(marker_->convertToWorldSpace({size.width, size.height}));
    auto inside = [](float lo, float hi, float limit) {
        if (lo < 0) return -lo;
        if (hi > limit) return limit - hi;
        return 0.0f;
    };
    eng::Vec2 shift{inside(std::min(a.x, b.x), std::max(a.x, b.x), playWidth_),
                    inside(std::min(a.y, b.y), std::max(a.y, b.y), playHeight_)};
    if (shift.x == 0 && shift.y == 0) return;
    // The shift is in play area units, so the wanted point is converted there, moved and converted
    // back to the gauge's coordinates.
    eng::Vec2 inPlayArea = convertToNodeSpace(gauge_->convertToWorldSpace(wanted)) + shift;
    marker_->setPosition(gauge_->convertToNodeSpace(convertToWorldSpace(inPlayArea)));
}

void miniGameDart::shootOutDart() {
    if (!dart_) return;
    aimFrame_->setVisible(false);
    marker_->setVisible(false);
    dartState_ = THROWN;
    // Distance of the landing from the aim: power 0 hits the aim exactly, 0.5 gives about 0.435 *
    // 120 = 52, and 1 gives the full 120. The direction is random, so even an aim inside the board
    // can miss it.
    float spread = std::pow(power_, 1.2f) * kMaxSpread;
    landing_ = aim_ + miniGameMath::getVectorBySpeedAndAngle(spread, static_cast<float>(miniGameUtils::getRandomInt(0, 360)));
    miniSheetSprite::show(dart_, "mini_dt_dart_n_0.png");
    // The dart was held by its top; centring the anchor makes the sprite's middle arrive at
    // landing_, the point that is scored.
    dart_->setAnchorPoint({0.5f, 0.5f});
    dart_->stopAllActions();
    dart_->setRotation(static_cast<float>(miniGameUtils::getRandomInt(0, 360)));
    dart_->runAction(eng::Sequence::create({eng::Spawn::create({eng::JumpTo::create(0.5f, landing_, 20, 1), eng::ScaleTo::create(0.5f, 0.3f)}),
                                            eng::CallFunc::create([this] { onDartHitted(); }), eng::DelayTime::create(5),
                                            eng::FadeOut::create(2), eng::RemoveSelf::create()}));
}

void miniGameDart::onDartHitted() {
    // A dart still in flight when the game ends lands for nothing: the panel already shows the score.
    if (getGameState() != MINI_GAME_PLAYING) return;
    int s = getResScore(landing_);
    if (s > 0) {
        setScore(getScore() + s);
        playGameNumEff(board_, kEffectZ, landing_ + eng::Vec2(0, 30), s, 0);
    }
    // Runs inside the landed dart's own sequence, which goes on to fade and remove it after dart_
    // has moved on to the new one.
    ++thrown_;
    loadDart();
    miniSound::getInstance()->playGameSound("mini_se_hitted");
}

int miniGameDart::sectorValueAt(float a) {
    // Sectors are 18 degrees wide and centred on their angle, so 9 is added before dividing: 100
    // gives 109 / 18 = 6, value 5, while 355 gives 20, which wraps to sector 0, value 6.
    int sector = static_cast<int>((a + 9) / 18);
    // Angles just short of 360 round up into the first sector again.
    sector = ((sector % kSectors) + kSectors) % kSectors;
    return kSectorValue[sector];
}

// Each test relies on the earlier ones having ruled out the smaller rings. At offset (110, 0) the
// radius lies between 108 and 123 and the sector is worth 6, so the result is 18.
int miniGameDart::scoreAt(eng::Vec2 v) {
    float r = v.length();
    // An aim pulled back onto the limit lands a rounding error inside it: that is the edge.
    if (r >= kDoubleOut - kEdgeTolerance) return 0;
    if (r < kBull) return 50;
    if (r < kOuterBull) return 25;
    int s = sectorValueAt(miniGameMath::getOriginAngle(v));
    if (r < kTrebleIn) return s;
    if (r < kTrebleOut) return 3 * s;
    if (r < kDoubleIn) return s;
    if (r < kDoubleOut) return 2 * s;
    return 0;
}
