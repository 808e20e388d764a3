/*
 * Plays a brick-breaking round in which the field, paddle, balls, gifts and rockets all live in
 * the coordinates of box_. Each playing frame, update moves the balls, then the paddle and the
 * gifts, and last the rockets. A ball that meets a brick passes the hit to it, and the brick
 * reports back through the delegate calls, which add score, drop gifts and put up a new wall once
 * the last brick is gone. Caught gifts add balls, load a rocket or end the game, as does losing
 * the last ball. Balls, bricks, gifts and rockets are held both by their list and by the box, so
 * removing one means taking it out of both.
 */
#include "game/arcade/krakout/miniGameKrakout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/arcade/krakout/miniKrakoutWalls.h"
#include "game/arcade/miniGameMath.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniGameUtils.h"
#include "game/arcade/miniSound.h"
#include "game/arcade/miniTimerBar.h"

namespace {
ENG_ASSET_FILES(kKrakoutFiles, miniGameKrakout::kSheet, "MiniGames/mini_se_move.wav",
                "MiniGames/mini_se_hitted.wav", "MiniGames/mini_se_iron.wav", "MiniGames/mini_se_brick.wav",
                "MiniGames/mini_se_bingo.wav", "MiniGames/mini_se_explode.wav");
ENG_ASSET_FRAMES(kKrakoutFrames, miniGameKrakout::kSheet, "mini_kk_bgbox_0.png", "mini_kk_board01_0.png",
                 "mini_kk_ball_0.png", "mini_kk_gifticon_0.png", "mini_kk_propicon1_0.png", "mini_kk_propicon2_0.png",
                 "mini_kk_bomb_icon_0.png", "mini_kk_rocket_0.png", "mini_kk_flame_0.png", "mini_kk_explode_0.png");
ENG_ASSET_FRAME_RANGE(kBrickFrames, miniGameKrakout::kSheet, "mini_kk_brick0%d_0.png", 1, 7);
ENG_ASSET_FRAME_RANGE(kCountFrames, miniGameKrakout::kSheet, "mini_kk_countnum_%d.png", 1, 3);

// Speeds are in box units per second. kMissileReach is a distance from the rocket's position to a
// brick's position, not to the brick's edge.
constexpr int kGameIndex = 6;
constexpr float kPaddleSpeed = 800;
constexpr float kGiftFallSpeed = 100;
constexpr float kMissileSpeed = 300;
constexpr float kMissileReach = 150;
// Tags by which onMissileTick and luanchMissile find the flame and the countdown picture again
// among a rocket's children.
constexpr int kFlameTag = 86;
constexpr int kCountTag = 87;
// Indexed by gift type minus one, so the order must follow the gift types.
constexpr const char* kGiftFrames[] = {"mini_kk_propicon1_0.png", "mini_kk_propicon2_0.png", "mini_kk_bomb_icon_0.png"};

eng::Sprite* frameSprite(const std::string& frame, eng::Size fallback) {
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        return eng::Sprite::createWithSpriteFrame(f);
    // Without the sheet the game still plays with sprites of the sizes the art is made to.
    eng::Sprite* sprite = eng::Sprite::create();
    // The size matters beyond looks: paddle limits, gift catching and rocket hits are all worked
    // out from content sizes and bounding boxes.
    sprite->setContentSize(fallback);
    return sprite;
}

// Row 0 is the top row and cells are 50 wide and 25 high. Row 0, column 0 has its centre at (45,
// 747.5); row 2, column 3 at (195, 697.5).
eng::Vec2 cellCentre(int row, int col) { return {20 + 25 + 50.0f * col, 760 - 25.0f * row - 12.5f}; }
}  // namespace

miniGameKrakout::miniGameKrakout() { setGameIndex(kGameIndex); }

// Switches the accelerometer off only if buildGame switched it on, which accelerometerOn_
// remembers.
void miniGameKrakout::onExit() {
    if (accelerometerOn_) {
        if (auto* accelerometer = getEventDispatcher()->getAccelerometer()) accelerometer->setAccelerometerEnabled(false);
        accelerometerOn_ = false;
    }
    miniBaseGame::onExit();
}

bool miniGameKrakout::buildGame() {
    float W = playWidth_, H = playHeight_;
    box_ = frameSprite("mini_kk_bgbox_0.png", {640, 780});
    box_->setPosition(W / 2, H / 2 - 80);
    addChild(box_, 0);
    boxSize_ = box_->getContentSize();

    paddle_ = frameSprite("mini_kk_board01_0.png", {120, 28});
    paddle_->setPosition(boxSize_.width / 2, 150);
    box_->addChild(paddle_, 10);
    // Kept for nextPaddleX, which needs half the width to hold the paddle between the side walls.
    paddleSize_ = paddle_->getContentSize();

    // The ball rests 20 above the paddle's centre. Its speed has no effect until the first touch
    // sets launched_, because update leaves the balls alone before that.
    auto* ball = miniKrakoutBallObj::create(paddle_->getPosition() + eng::Vec2(0, 20), miniKrakoutBallObj::kBaseSpeed, 0);
    ball->setDelegate(this);
    box_->addChild(ball, 5);
    balls_.emplace_back(ball);

    auto* listener = eng::EventListenerAcceleration::create([this](eng::Acceleration* acc, eng::Event*) { onAcceleration(*acc); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Without an accelerometer the game still plays by touch, and tilt_ has no source of readings.
    if (auto* accelerometer = getEventDispatcher()->getAccelerometer()) {
        accelerometer->setAccelerometerEnabled(true);
        accelerometerOn_ = true;
    }
    return true;
}

// Clearing launched_ makes the next touch during play kick the ball out again.
void miniGameKrakout::gameStart() {
    touching_ = false;
    launched_ = false;
    miniBaseGame::gameStart();
    initBrickArray();
}

void miniGameKrakout::initBrickArray() {
    miniSound::getInstance()->playGameSound("mini_se_move");
    buildWall(miniGameUtils::getRandomInt(0, miniKrakoutWalls::kLayouts - 1));
}

// Replaces whatever wall stands with the given layout; a layout out of range is clamped to the
// nearest valid one. Old bricks are taken off directly, without going through brickBreak.
void miniGameKrakout::buildWall(int layout) {
    while (!bricks_.empty()) {
        // This reference keeps the brick alive between leaving the list and leaving the box.
        eng::RefPtr<miniBrickObj> last = bricks_.back();
        bricks_.pop_back();
        last->removeFromParentAndCleanup(true);
    }
    layout_ = std::clamp(layout, 0, miniKrakoutWalls::kLayouts - 1);
    for (int row = 0; row < miniKrakoutWalls::kRows; ++row)
        for (int col = 0; col < miniKrakoutWalls::kCols; ++col) {
            int16_t type = miniKrakoutWalls::cell(layout_, row, col);
            // A zero in the layout is a gap, so bricks_ holds real bricks only and its being empty
            // means the wall is cleared.
            if (type == 0) continue;
            miniBrickObj* brick = miniBrickObj::create(type, cellCentre(row, col));
            brick->setDelegate(this);
            box_->addChild(brick, 5);
            bricks_.emplace_back(brick);
        }
    handBackRewards();
}

// Hides gifts in randomly picked bricks. Shares are cut down to whole numbers but are at least
// one: 90 bricks give 2 ball gifts, 2 missiles and 1 bomb. With fewer than three bricks the later
// kinds go without.
void miniGameKrakout::handBackRewards() {
    std::vector<miniBrickObj*> candidates;
    for (auto& brick : bricks_) candidates.push_back(brick.get());
    int n = static_cast<int>(candidates.size());
    struct Share { int16_t reward; int count; };
    const Share shares[] = {{GIFT_BALLS, std::max(1, static_cast<int>(n * 0.03))},
                            {GIFT_MISSILE, std::max(1, static_cast<int>(n * 0.03))},
                            {GIFT_BOMB, std::max(1, static_cast<int>(n * 0.02))}};
    for (const Share& share : shares)
        for (int i = 0; i < share.count && !candidates.empty(); ++i) {
            int pick = miniGameUtils::getRandomInt(0, static_cast<int>(candidates.size()) - 1);
            candidates[pick]->setRewardItem(share.reward);
            // A picked brick leaves the candidates, so no brick gets two rewards.
            candidates.erase(candidates.begin() + pick);
        }
}

void miniGameKrakout::storeTouch(eng::Touch* touch) {
    float s = miniGameShared::getInstance()->getCurGameScale();
    lastTouch_ = touch->getLocation() / s;
    // The paddle follows the finger in the box's own coordinates, whatever the box's margin.
    touchInBox_ = box_->convertToNodeSpace(touch->getLocation());
}

// The finger counts as down in any game state, but its place is stored and the ball launched only
// during play.
bool miniGameKrakout::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touching_ = true;
    if (getGameState() != MINI_GAME_PLAYING) return true;
    // Must come before kickOutBall, which aims at the touchInBox_ set here.
    storeTouch(touch);
    if (!launched_) {
        kickOutBall(touchInBox_);
        launched_ = true;
        miniSound::getInstance()->playGameSound("mini_se_hitted");
    }
    return true;
}

void miniGameKrakout::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (getGameState() == MINI_GAME_PLAYING) storeTouch(touch);
}

// With the finger up, nextPaddleX goes over to the tilt.
void miniGameKrakout::onTouchEnded(eng::Touch*, eng::Event*) { touching_ = false; }

// Aims the first ball at the touch. The clamp keeps the launch within 45 degrees of straight up,
// so a touch beside or below the ball still sends it upwards.
void miniGameKrakout::kickOutBall(eng::Vec2 target) {
    if (balls_.empty()) return;
    miniKrakoutBallObj* ball = balls_.front().get();
    float angle = miniGameMath::getOriginAngle(target - ball->getPosition());
    ball->setAngle(std::clamp(angle, 45.0f, 135.0f));
    ball->setSpeed(miniKrakoutBallObj::kBaseSpeed);
}

// Turns a reading into tilt_, from -1 to 1. A finger on the screen takes precedence and zeroes the
// tilt.
void miniGameKrakout::onAcceleration(const eng::Acceleration& acc) {
    if (getGameState() != MINI_GAME_PLAYING || touching_) {
        tilt_ = 0;
        return;
    }
    // 57.29578 is 180 / pi, so acc.x is taken as an angle in radians. A reading of 0.35 is about
    // 20 degrees and gives a tilt of about 0.5; 40 degrees or more gives full tilt.
    float a = static_cast<float>(acc.x * 57.29578);
    // Changes under 2 degrees are dropped so that a shaky hand does not move the paddle.
    if (std::fabs(a - lastAngle_) < 2) return;
    lastAngle_ = a;
    float t = std::clamp(a / 40, -1.0f, 1.0f);
    // Below a tenth of full tilt, which is 4 degrees, the device counts as level.
    tilt_ = std::fabs(t) < 0.1f ? 0 : t;
}

// The state is read again after the balls and after the gifts, since losing the last ball or
// catching a bomb calls showGameOver in the middle of a frame. Rockets do not depend on launched_.
void miniGameKrakout::update(float dt) {
    if (getGameState() != MINI_GAME_PLAYING) return;
    if (stepTimer(dt)) return;
    if (launched_) {
        onBallsMoveStep(dt);
        if (getGameState() != MINI_GAME_PLAYING) return;
        movePaddle(dt);
        moveGifts(dt);
    }
    if (getGameState() == MINI_GAME_PLAYING) moveMissiles(dt);
}

// Works out the paddle's next x without moving it. Within 3 units of the finger it stays put,
// which stops it trembling.
float miniGameKrakout::nextPaddleX(float x, float dt) const {
    float m = kPaddleSpeed * dt;
    float nx = x;
    if (touching_) {
        float tx = touchInBox_.x;
        // Snaps to the finger if it is within one step plus 3, otherwise goes a full step. At x
        // 300 with a step of 12.8, a finger at 290 gives 290, and one at 200 gives 287.2.
        if (tx < x - 3) nx = x - m - 3 < tx ? tx : x - m;
        else if (tx > x + 3) nx = x + m + 3 > tx ? tx : x + m;
    } else if (std::fabs(tilt_) > 0.05f) {
        // Full tilt moves the paddle one and a half times as fast as a finger does.
        nx = x + m * tilt_ * 1.5f;
    }
    float half = paddleSize_.width / 2;
    if (nx + half >= kMaxX) nx = kMaxX - half;
    else if (nx - half < kMinX) nx = kMinX + half;
    return nx;
}

void miniGameKrakout::movePaddle(float dt) {
    float x = paddle_->getPositionX();
    float nx = nextPaddleX(x, dt);
    // Stores the distance really moved, after the wall limits, in a ring of the last five frames.
    // A paddle pushed against a wall therefore records zero and adds no bend to a bounce.
    samples_[sampleIndex_] = nx - x;
    sampleIndex_ = static_cast<int16_t>((sampleIndex_ + 1) % 5);
    paddle_->setPositionX(nx);
}

void miniGameKrakout::moveGifts(float dt) {
    // Eating a gift can end the game or add balls; the list is walked by index for that reason.
    for (size_t i = 0; i < gifts_.size(); ++i) {
        // Keeps the gift alive through eatProp and its removal from the box and the list.
        eng::RefPtr<eng::Sprite> gift = gifts_[i];
        gift->setPositionY(gift->getPositionY() - kGiftFallSpeed * dt);
        bool eaten = gift->getBoundingBox().intersectsRect(paddle_->getBoundingBox());
        if (eaten) eatProp(static_cast<int16_t>(gift->getTag()));
        // A missed gift goes once it is within its own height of the bottom.
        if (eaten || gift->getPositionY() < kMinY + gift->getContentSize().height) {
            gift->removeFromParentAndCleanup(true);
            auto it = std::find(gifts_.begin(), gifts_.end(), gift);
            if (it != gifts_.end()) gifts_.erase(it);
            // At most one gift leaves per frame, as the walk stops once the list has changed.
            // Gifts later in the list fall on from the next frame.
            return;
        }
    }
}

void miniGameKrakout::moveMissiles(float dt) {
    for (size_t i = 0; i < missiles_.size(); ++i) {
        eng::Sprite* rocket = missiles_[i].get();
        // Tag 0 means the countdown still runs and the rocket rides on the paddle; luanchMissile
        // sets 1 to let it fly.
        if (rocket->getTag() == 0) {
            rocket->setPosition(paddle_->getPosition() + eng::Vec2(0, 10));
            continue;
        }
        rocket->setPositionY(rocket->getPositionY() + kMissileSpeed * dt);
        bool hit = rocket->getPositionY() >= kMaxY;
        // Only bricks in state 0 stop a rocket; it passes through the others.
        for (size_t b = 0; !hit && b < bricks_.size(); ++b)
            hit = bricks_[b]->getState() == 0 && rocket->getBoundingBox().intersectsRect(bricks_[b]->getBoundingBox());
        if (hit) {
            missileExplode(rocket);
            // missileExplode has taken this rocket out of missiles_, so neither the index nor the
            // pointer may be used further.
            return;
        }
    }
}

void miniGameKrakout::onBallsMoveStep(float dt) {
    // Hits add gifts and may end the game; walk a copy so the list can change meanwhile.
    std::vector<eng::RefPtr<miniKrakoutBallObj>> balls = balls_;
    for (auto& ball : balls)
        if (ball->getState() == 0) moveBall(ball.get(), dt);
}

// Leans a paddle bounce the way the paddle moves. The average of the five samples is divided by a
// full-speed step, and the result scales 45 degrees. With dt 0.02 a full step is 16; a sample sum
// of 80 averages 16 and turns 90 degrees into 45, a sum of 40 into 67.5. The clamp keeps the ball
// rising at 10 degrees or more. dt must be above zero.
float miniGameKrakout::bendBounce(float angle, float sampleSum, float dt) {
    float bent = angle - (sampleSum / 5) / (dt * kPaddleSpeed) * 45;
    return std::clamp(bent, 10.0f, 170.0f);
}

// Tries the step, lets checkCollide correct the new position and name what was hit, then sets the
// new direction and places the ball clear of the surface.
void miniGameKrakout::moveBall(miniKrakoutBallObj* ball, float dt) {
    eng::Vec2 step = miniGameMath::getVectorBySpeedAndAngle(dt * ball->getSpeed(), ball->getAngle());
    eng::Vec2 p = ball->getPosition() + step;
    eng::Vec2 contact, normal;
    int r = checkCollide(p, kBallRadius, step, contact, normal);
    if (r == OUT) {
        ball->ballDestory();
    } else if (r == WALL) {
        ball->speedUp();
        miniSound::getInstance()->playGameSound("mini_se_hitted");
    } else if (r == PADDLE) {
        miniSound::getInstance()->playGameSound("mini_se_hitted");
    } else if (r == BRICK) {
        ball->resetSpeed();
        // A reference of its own, because the hit can make the brick leave the field while its
        // code still runs.
        eng::RefPtr<miniBrickObj> brick = hitBrick_;
        if (brick) brick->onBallHitted();
    }
    if (r > NONE) {
        // Mirrors the point the ball came from in the normal through the contact; the direction
        // from the contact to the mirrored point is the way out. A step of (3, -4) onto a flat top
        // leaves along (3, 4).
        eng::Vec2 g = miniGameMath::getSymmetry(contact - step, contact, contact + normal);
        float angle = miniGameMath::getOriginAngle(g - contact);
        // Only the paddle's top side bends the bounce; its ends and underside reflect plainly.
        if (r == PADDLE && normal.x == 0 && normal.y > 0) {
            float sum = 0;
            for (float s : samples_) sum += s;
            angle = bendBounce(angle, sum, dt);
        }
        ball->setAngle(angle);
        // The extra 0.8 leaves a gap, so the same surface does not catch the ball again at the
        // start of the next frame.
        p = contact + normal * (kBallRadius + 0.8f);
    }
    // Pushed off a brick or the paddle next to a wall, the ball would start the next frame
    // outside the field; it stays inside (the bottom is open: a ball there is lost anyway).
    p.x = std::clamp(p.x, kMinX + kBallRadius, kMaxX - kBallRadius);
    p.y = std::min(p.y, kMaxY - kBallRadius);
    ball->setPosition(p);
}

// Reports one hit per call, tested in this order: side walls, bottom, top, paddle, brick. At a
// wall it also moves p back inside the field, so callers must go on with the changed p. contact
// and normal are set only when something was hit.
int miniGameKrakout::checkCollide(eng::Vec2& p, float radius, eng::Vec2 step, eng::Vec2& contact, eng::Vec2& normal) {
    // Cleared first, so hitBrick_ is non-null only after a BRICK result.
    hitBrick_.reset();
    if (p.x - radius < kMinX) {
        p.x = kMinX + radius;
        contact = {kMinX, p.y};
        normal = {1, 0};
        return WALL;
    }
    if (p.x + radius > kMaxX) {
        p.x = kMaxX - radius;
        contact = {kMaxX, p.y};
        normal = {-1, 0};
        return WALL;
    }
    if (p.y - radius < kMinY) {
        p.y = kMinY + radius;
        contact = {p.x, kMinY};
        normal = {0, 1};
        return OUT;
    }
    if (p.y + radius > kMaxY) {
        p.y = kMaxY - radius;
        contact = {p.x, kMaxY};
        normal = {0, -1};
        return WALL;
    }
    if (checkRectCollid(paddle_->getBoundingBox(), p, radius, step, contact, normal)) return PADDLE;
    // Only one brick is tested, the one nearest to where the ball was before this step.
    miniBrickObj* brick = getNearestBrick(p - step);
    if (brick && checkRectCollid(brick->getBoundingBox(), p, radius, step, contact, normal)) {
        hitBrick_ = brick;
        return BRICK;
    }
    return NONE;
}

// Tests the ball's centre against the rectangle grown by the radius. The grown corners are square:
// with radius 10, a centre 9 right of and 9 above a corner counts as a hit though it is 12.7 away.
bool miniGameKrakout::checkRectCollid(const eng::Rect& rect, eng::Vec2 p, float radius, eng::Vec2 step,
                                      eng::Vec2& contact, eng::Vec2& normal) {
    eng::Rect grown(rect.getMinX() - radius, rect.getMinY() - radius, rect.size.width + 2 * radius,
                    rect.size.height + 2 * radius);
    if (!grown.containsPoint(p)) return false;
    // The side is chosen from the position before the step, because the new one may already lie
    // inside the rectangle, where the nearest edge need not be the one the ball came through.
    eng::Vec2 q = p - step;
    float minX = rect.getMinX(), maxX = rect.getMaxX(), minY = rect.getMinY(), maxY = rect.getMaxY();
    struct Edge { eng::Vec2 a, b, normal; };
    // Ties go to the first edge in this order.
    const Edge edges[] = {{{minX, maxY}, {maxX, maxY}, {0, 1}},
                          {{maxX, maxY}, {maxX, minY}, {1, 0}},
                          {{minX, maxY}, {minX, minY}, {-1, 0}},
                          {{minX, minY}, {maxX, minY}, {0, -1}}};
    double best = 0;
    for (int i = 0; i < 4; ++i) {
        eng::Vec2 nearest;
        double d = miniGameMath::ptolinesegdist(q, edges[i].a, edges[i].b, nearest);
        if (i == 0 || d < best) {
            best = d;
            contact = nearest;
            normal = edges[i].normal;
        }
    }
    return true;
}

// Compares distances to brick positions and passes over bricks no longer in state 0. Returns null
// if none is left standing.
miniBrickObj* miniGameKrakout::getNearestBrick(eng::Vec2 point) const {
    miniBrickObj* nearest = nullptr;
    double best = 0;
    for (const auto& brick : bricks_) {
        if (brick->getState() != 0) continue;
        double d = miniGameMath::GetPtToPtLen(point, brick->getPosition());
        if (!nearest || d < best) {
            nearest = brick.get();
            best = d;
        }
    }
    return nearest;
}

// Scores and drops the gift when the break begins, while the brick is still in bricks_. The type
// is read now, so an iron brick already dented to type 6 gives 10 points, not 30.
void miniGameKrakout::onBreakTagBrick(miniBrickObj* brick) {
    miniSound::getInstance()->playGameSound("mini_se_brick");
    int points = brick->getBrickType() == miniBrickObj::kIron ? 30 : 10;
    setScore(getScore() + points);
    playGameNumEff(box_, 99, brick->getPosition() + eng::Vec2(0, 30), points, 0);
    if (brick->getRewardItem() != GIFT_NONE) addPropGift(brick->getRewardItem(), brick->getPosition());
}

void miniGameKrakout::onBrickDestoryed(miniBrickObj* brick) {
    auto it = std::find_if(bricks_.begin(), bricks_.end(), [brick](const auto& b) { return b.get() == brick; });
    // A brick not in the list, such as one cleared by buildWall, is ignored and cannot set off
    // another wall.
    if (it == bricks_.end()) return;
    bricks_.erase(it);
    // Bricks stay in the list until they report being destroyed, so the next wall waits for the
    // last one to do so.
    if (bricks_.empty()) initBrickArray();
}

void miniGameKrakout::addPropGift(int16_t type, eng::Vec2 position) {
    // Protects the lookup in kGiftFrames, which has entries for these types only.
    if (type < GIFT_BALLS || type > GIFT_BOMB) return;
    eng::Sprite* gift = frameSprite(kGiftFrames[type - 1], {44, 44});
    // The tag carries the type to moveGifts, which hands it to eatProp on a catch.
    gift->setTag(type);
    gift->setPosition(position);
    gift->setScale(0);
    gift->setOpacity(0);
    gift->runAction(eng::Spawn::create({eng::ScaleTo::create(0.3f, 1), eng::FadeIn::create(0.3f)}));
    box_->addChild(gift, 11);
    gifts_.emplace_back(gift);
}

// A bomb returns early and so skips the reward sound. Anything that is neither bomb nor missile
// adds two balls.
void miniGameKrakout::eatProp(int16_t type) {
    if (type == GIFT_BOMB) {
        boardExplode();
        return;
    }
    if (type == GIFT_MISSILE) loadMissile();
    else addMultiBall(2);
    miniSound::getInstance()->playGameSound("mini_se_bingo");
}

// New balls start where the first ball in the list is and head upwards at a random angle. With no
// ball left there is no starting place, and none are added.
void miniGameKrakout::addMultiBall(int count) {
    for (int i = 0; i < count && !balls_.empty(); ++i) {
        auto* ball = miniKrakoutBallObj::create(balls_.front()->getPosition(), miniKrakoutBallObj::kBaseSpeed,
                                                static_cast<float>(miniGameUtils::getRandomInt(30, 150)));
        ball->setDelegate(this);
        box_->addChild(ball, 5);
        balls_.emplace_back(ball);
    }
}

// Puts a rocket on the paddle and starts its countdown. It grows in for 0.3 seconds, shows 3, 2
// and 1 for a second each, and launches 3.3 seconds after the catch.
void miniGameKrakout::loadMissile() {
    eng::Sprite* rocket = frameSprite("mini_kk_rocket_0.png", {26, 60});
    // Anchored at the middle of its bottom edge, so its position is the tail. missileExplode
    // measures its reach from there.
    rocket->setAnchorPoint({0.5f, 0});
    rocket->setPosition(paddle_->getPosition() + eng::Vec2(0, 10));
    rocket->setTag(0);
    box_->addChild(rocket, 10);
    missiles_.emplace_back(rocket);
    eng::Size size = rocket->getContentSize();
    eng::Sprite* flame = frameSprite("mini_kk_flame_0.png", {22, 34});
    flame->setAnchorPoint({0.5f, 1});
    flame->setPosition(size.width / 2, 0);
    flame->setVisible(false);
    rocket->addChild(flame, 1, kFlameTag);
    eng::Sprite* count = frameSprite("mini_kk_countnum_3.png", {26, 32});
    count->setAnchorPoint({0, 1});
    count->setPosition(size.width + 5, size.height);
    count->setVisible(false);
    rocket->addChild(count, 2, kCountTag);
    rocket->setScale(0);
    rocket->setOpacity(0);
    // The callbacks hold a plain pointer because the rocket itself runs them; a counted reference
    // would let its own action keep it alive.
    auto tick = [this, rocket](int n) { return eng::CallFunc::create([this, rocket, n] { onMissileTick(rocket, n); }); };
    rocket->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::ScaleTo::create(0.3f, 1), eng::FadeIn::create(0.3f)}), tick(3), eng::DelayTime::create(1),
         tick(2), eng::DelayTime::create(1), tick(1), eng::DelayTime::create(1),
         eng::CallFunc::create([this, rocket] { luanchMissile(rocket); })}));
}

void miniGameKrakout::onMissileTick(eng::Sprite* rocket, int n) {
    auto* count = dynamic_cast<eng::Sprite*>(rocket->getChildByTag(kCountTag));
    if (!count) return;
    count->setVisible(true);
    char name[32];
    std::snprintf(name, sizeof name, "mini_kk_countnum_%d.png", n);
    // If the frame is missing, the picture shown before stays.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) count->setSpriteFrame(frame);
}

void miniGameKrakout::luanchMissile(eng::Sprite* rocket) {
    // From here moveMissiles stops tying the rocket to the paddle and drives it upwards.
    rocket->setTag(1);
    if (eng::Node* count = rocket->getChildByTag(kCountTag)) count->setVisible(false);
    if (eng::Node* flame = rocket->getChildByTag(kFlameTag)) {
        flame->setVisible(true);
        flame->setScale(0);
        flame->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::ScaleTo::create(0.3f, 1), eng::ScaleTo::create(0.3f, 0.8f)})));
    }
}

// The explosion grows for 0.3 seconds, fades for 0.5 and then removes itself, so the returned
// pointer must not be kept beyond that.
eng::Sprite* miniGameKrakout::explosionAt(eng::Vec2 position, float growTo) {
    eng::Sprite* boom = frameSprite("mini_kk_explode_0.png", {300, 300});
    boom->setPosition(position);
    boom->setScale(0);
    boom->setOpacity(0);
    box_->addChild(boom, 15);
    boom->runAction(eng::Sequence::create({eng::Spawn::create({eng::ScaleTo::create(0.3f, growTo), eng::FadeIn::create(0.3f)}),
                                           eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
    miniSound::getInstance()->playGameSound("mini_se_explode");
    return boom;
}

void miniGameKrakout::missileExplode(eng::Sprite* rocket) {
    // Taking the rocket out of the box and the list could drop its last reference, so this one
    // holds it until the end.
    eng::RefPtr<eng::Sprite> keep(rocket);
    eng::Vec2 at = rocket->getPosition();
    rocket->removeFromParentAndCleanup(true);
    auto it = std::find(missiles_.begin(), missiles_.end(), keep);
    if (it != missiles_.end()) missiles_.erase(it);
    // Breaking may rebuild the wall; decide the victims first.
    std::vector<eng::RefPtr<miniBrickObj>> victims;
    for (auto& brick : bricks_)
        if (brick->getState() == 0 && miniGameMath::GetPtToPtLen(brick->getPosition(), at) <= kMissileReach)
            victims.push_back(brick);
    // Breaks the bricks directly, not through onBallHitted as a ball does. The references in
    // victims keep each one valid even if an earlier break replaces the wall.
    for (auto& brick : victims) brick->brickBreak();
    explosionAt(at, 1.2f);
}

void miniGameKrakout::boardExplode() {
    showGameOver();
    paddle_->runAction(eng::FadeOut::create(0.3f));
    explosionAt(paddle_->getPosition(), 1.0f);
}

// The ball may still be in the middle of moveBall when it is dropped here; the copied list in
// onBallsMoveStep keeps it alive until the frame's walk is over.
void miniGameKrakout::onBallDestoryed(miniKrakoutBallObj* ball) {
    auto it = std::find_if(balls_.begin(), balls_.end(), [ball](const auto& b) { return b.get() == ball; });
    if (it != balls_.end()) balls_.erase(it);
    if (balls_.empty()) showGameOver();
}
