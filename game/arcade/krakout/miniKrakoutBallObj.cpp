/*
 * Keeps a ball's speed within its limits and runs its removal: ballDestory starts a shrink whose
 * last step reports to the delegate and then detaches the node.
 */
#include "game/arcade/krakout/miniKrakoutBallObj.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/scene/SpriteFrameCache.h"

bool miniKrakoutBallObj::init(eng::Vec2 position, float speed, float angle) {
    if (!eng::Sprite::init()) return false;
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("mini_kk_ball_0.png"))
        setSpriteFrame(frame);
    else
        setContentSize({20, 20});
    setPosition(position);
    speed_ = speed;
    angle_ = angle;
    return true;
}

void miniKrakoutBallObj::speedUp() { speed_ = std::min(speed_ + kSpeedStep, kMaxSpeed); }

// Takes off one step with the base as floor: 500 becomes 450, and 350 stays 350.
void miniKrakoutBallObj::resetSpeed() { speed_ = std::max(speed_ - kSpeedStep, kBaseSpeed); }

void miniKrakoutBallObj::ballDestory() {
    state_ = 1;
    stopAllActions();
    runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 0), eng::CallFunc::create([this] { ballDestoryed(); })}));
}

void miniKrakoutBallObj::ballDestoryed() {
    // The delegate may drop its reference during the callback, so this one keeps the object alive
    // until the removal below is done.
    eng::RefPtr<miniKrakoutBallObj> keep(this);
    if (delegate_) delegate_->onBallDestoryed(this);
    removeFromParentAndCleanup(true);
}
