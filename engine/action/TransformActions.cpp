/*
 * Animates a node's scale and rotation over a fixed duration. Each startWithTarget() reads the
 * node's current value, and update() then sets the value for progress t from that start, so no
 * error builds up from frame to frame. The relative actions keep their factor or angle apart from
 * the start value, which lets clone() and reverse() work at any moment.
 */
#include "engine/action/TransformActions.h"

#include <cmath>

#include "engine/action/Lerp.h"
#include "engine/scene/Node.h"

namespace eng {

bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    float sx = lerp(startX_, endX_, t);
    float sy = lerp(startY_, endY_, t);
    if (sx == sy) {
        target_->setScale(sx);
    } else {
        target_->setScale(sx, sy);
    }
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

bool ScaleBy::init(float duration, float fx, float fy) {
    factorX_ = fx;
    factorY_ = fy;
    return ScaleTo::init(duration, fx, fy);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the end that init() stored, as the real one depends on the node: scale 2 with
    // factor 1.5 ends at 3. A restart multiplies again from the scale found then.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so such an action can't be reversed.
    if (factorX_ == 0 || factorY_ == 0) return nullptr;
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Signed turn in [-180, 180]; the start is shifted by whole turns so the end is exact.
    float turn = std::remainder(end_ - target->getRotation(), 360.0f);
    // From 350 to 10 degrees the turn is 20, so the start becomes -10 and the node passes through
    // 0 instead of swinging back by 340.
    start_ = end_ - turn;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle isn't wrapped, so a delta of 720 makes two full turns.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

}  // namespace eng
