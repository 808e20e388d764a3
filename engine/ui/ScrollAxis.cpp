/*
 * Turns drag steps, timed by the caller, into one offset that is clamped or may bounce. During a
 * drag dragBy() moves the offset and records samples; endDrag() turns these into a velocity. After
 * that update() runs one motion per call: the timed scroll first, then inertia, then the bounce
 * back. beginDrag() and scrollTo() both drop any leftover velocity.
 */
#include "engine/ui/ScrollAxis.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

// Only the last tenth of a second of a drag counts for the flick speed; a finger that rested
// longer before lifting throws nothing.
constexpr double kSampleWindow = 0.1;
constexpr float kMaxVelocity = 5000;
constexpr float kStopVelocity = 10;
// Per-second decay rates of the flick inside and past the ends.
constexpr float kFriction = 3.0f;
constexpr float kOverscrollFriction = 25.0f;
constexpr float kBounceRate = 12.0f;
constexpr float kOverscrollResistance = 0.5f;
constexpr float kSnapDistance = 0.5f;

}  // namespace

void ScrollAxis::setBounds(float minOffset, float maxOffset) {
    min_ = std::min(minOffset, maxOffset);
    max_ = std::max(minOffset, maxOffset);
    // With bounce on, an offset left outside is not cut here; updateBounceBack() eases it in.
    if (!dragging_ && !bounce_) offset_ = clamp(offset_);
}

void ScrollAxis::jumpTo(float offset) {
    offset_ = clamp(offset);
    velocity_ = 0;
    autoScrolling_ = false;
}

void ScrollAxis::scrollTo(float offset, float seconds) {
    if (seconds <= 0) return jumpTo(offset);
    velocity_ = 0;
    autoScrolling_ = true;
    autoFrom_ = offset_;
    autoTo_ = clamp(offset);
    autoDuration_ = seconds;
    autoElapsed_ = 0;
}

void ScrollAxis::beginDrag(double now) {
    dragging_ = true;
    velocity_ = 0;
    autoScrolling_ = false;
    samples_.clear();
    samples_.push_back({now, 0});
}

void ScrollAxis::dragBy(float delta, double now) {
    if (!dragging_) return;
    float next = offset_ + delta;
    // The whole step is halved if it would end outside: from 95 with the end at 100, a step of 20
    // gives 105, not 115.
    bool beyond = next < min_ || next > max_;
    if (beyond && !bounce_) next = clamp(next);
    else if (beyond) next = offset_ + delta * kOverscrollResistance;
    samples_.push_back({now, next - offset_});
    offset_ = next;
    while (samples_.size() > 1 && now - samples_.front().time > kSampleWindow) samples_.pop_front();
}

void ScrollAxis::endDrag(double now) {
    if (!dragging_) return;
    dragging_ = false;
    while (!samples_.empty() && now - samples_.front().time > kSampleWindow) samples_.pop_front();
    if (samples_.size() < 2) {
        velocity_ = 0;
        return;
    }
    float distance = 0;
    // The first sample only marks the start time, so its delta is left out: 20 + 20 over 0.08 s
    // gives 500 units per second.
    for (size_t i = 1; i < samples_.size(); ++i) distance += samples_[i].delta;
    // Samples can share one time, and the lower limit keeps the span above zero.
    double span = std::max(now - samples_.front().time, 1.0 / 60.0);
    velocity_ = std::clamp(float(distance / span), -kMaxVelocity, kMaxVelocity);
    samples_.clear();
}

void ScrollAxis::update(float dt) {
    if (dragging_ || dt <= 0) return;
    if (autoScrolling_) return updateAutoScroll(dt);
    if (velocity_ != 0) return updateInertia(dt);
    if (outOfBounds()) updateBounceBack(dt);
}

void ScrollAxis::updateInertia(float dt) {
    offset_ += velocity_ * dt;
    if (outOfBounds() && !bounce_) {
        offset_ = clamp(offset_);
        velocity_ = 0;
        return;
    }
    // In a step of 1/60 s a velocity of 1000 falls to about 951 inside the range and 659 outside.
    velocity_ *= std::exp(-(outOfBounds() ? kOverscrollFriction : kFriction) * dt);
    if (std::fabs(velocity_) < kStopVelocity) velocity_ = 0;
}

void ScrollAxis::updateBounceBack(float dt) {
    float target = nearestBound();
    offset_ = target + (offset_ - target) * std::exp(-kBounceRate * dt);
    // Exponential decay only creeps towards the target, so the last half unit is snapped to let
    // isMoving() turn false.
    if (std::fabs(offset_ - target) < kSnapDistance) offset_ = target;
}

void ScrollAxis::updateAutoScroll(float dt) {
    autoElapsed_ = std::min(autoElapsed_ + dt, autoDuration_);
    float t = autoElapsed_ / autoDuration_;
    // Halfway in time the content has covered 1 - 0.25 = 0.75 of the way.
    float eased = 1 - (1 - t) * (1 - t);
    offset_ = autoFrom_ + (autoTo_ - autoFrom_) * eased;
    if (autoElapsed_ >= autoDuration_) autoScrolling_ = false;
}

}  // namespace eng::ui
