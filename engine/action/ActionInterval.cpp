/*
 * Turns frame time into progress and returns the time left over.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace eng {

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

bool ActionInterval::initWithDuration(float seconds) {
    duration_ = std::max(0.0f, seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

float ActionInterval::doStep(float dt) {
    if (done_) return dt;
    elapsed_ += std::max(0.0f, dt);
    if (elapsed_ + kTimeSlack >= duration_) {
        // Set before update(), so a restart from within it is not overwritten.
        done_ = true;
        update(1.0f);
        // With a duration of 0.5, 0.49 elapsed and a dt of 0.03, this returns 0.02. A zero
        // duration also ends here, before the division below.
        return static_cast<float>(std::max(0.0, elapsed_ - duration_));
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

float ActionInstant::doStep(float dt) {
    if (!done_) {
        done_ = true;
        update(1.0f);
    }
    return dt;
}

}  // namespace eng
