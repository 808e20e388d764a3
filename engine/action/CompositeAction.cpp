/*
 * Feeds time to child actions through advance(), either directly from a step or by converting
 * eased progress into the time not yet handed out.
 */
#include "engine/action/CompositeAction.h"

#include <algorithm>

namespace eng {

void CompositeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    driven_ = 0;
}

float CompositeAction::doStep(float dt) {
    if (done_) return dt;
    elapsed_ += std::max(0.0f, dt);
    return static_cast<float>(advance(std::max(0.0f, dt)));
}

void CompositeAction::update(float t) {
    if (done_) return;
    if (t >= 1.0f) {
        // Whatever rounding the children accumulated, t = 1 must finish every one of them.
        advance(duration_ - driven_ + 1.0);
        driven_ = duration_;
        return;
    }
    double to = std::max(0.0f, t) * static_cast<double>(duration_);
    // Progress that falls back hands out nothing: over 2 s, 0.6 then 0.5 leaves driven_ at 1.2.
    if (to <= driven_) return;
    double dt = to - driven_;
    driven_ = to;
    advance(dt);
}

}  // namespace eng
