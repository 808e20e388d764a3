/*
 * Sets a node's position from a recorded start and the progress t. The relative moves first fold
 * in displacement made by others since their last update, while the absolute ones overwrite the
 * position with a point on their own path. The jumps reuse both and only add an arc, through
 * offsetAt() or liftAt().
 */
#include "engine/action/MoveActions.h"

#include <cmath>

#include "engine/action/Lerp.h"
#include "engine/scene/Node.h"

namespace eng {

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // If the last update left x at 10 and it is now 13, start_ shifts by 3, so the outside move
    // survives the setPosition() below.
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + offsetAt(t);
    target_->setPosition(p);
    previous_ = p;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t) + liftAt(t));
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

float jumpHeightAt(float t, float height, unsigned jumps) {
    // Progress within the current hop: with 2 jumps, t = 0.25 gives phase 0.5 and full height. At
    // t = 1 the phase is 0, so the last hop has landed.
    float phase = std::fmod(t * static_cast<float>(jumps), 1.0f);
    return height * 4 * phase * (1 - phase);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, unsigned jumps) {
    height_ = height;
    jumps_ = jumps;
    return MoveBy::init(duration, delta);
}

Vec2 JumpBy::offsetAt(float t) const { return delta_ * t + Vec2{0, jumpHeightAt(t, height_, jumps_)}; }

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

bool JumpTo::init(float duration, const Vec2& position, float height, unsigned jumps) {
    height_ = height;
    jumps_ = jumps;
    return MoveTo::init(duration, position);
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

}  // namespace eng
