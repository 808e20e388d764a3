/*
 * Forwards start, step and stop to one wrapped action, converting time on the way in and back on
 * the way out.
 */
#include "engine/action/Speed.h"

namespace eng {

bool Speed::init(Action* action, float speed) {
    if (!action) return false;
    inner_ = action;
    setSpeed(speed);
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

float Speed::doStep(float dt) {
    // Also keeps zero out of the division below.
    if (speed_ <= 0) return 0;
    float rest = inner_->step(dt * speed_);
    // The inner remainder is in scaled time: at speed 2, a step of 0.5 feeds in 1.0, and 0.4 left
    // over returns as 0.2.
    return rest / speed_;
}

void Speed::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    Action* r = inner_->reverse();
    return r ? create(r, speed_) : nullptr;
}

}  // namespace eng
