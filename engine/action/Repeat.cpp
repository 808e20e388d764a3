/*
 * Runs an inner action again and again, carrying the time left over from one run into the next.
 * Inner callbacks may stop the outer action, so the loops compare the run id after each call that
 * can reach one. innerRunning_ records whether the inner action still needs a stop().
 */
#include "engine/action/Repeat.h"

namespace eng {

namespace {
// Bounds the restarts within one step when the inner action is very short.
constexpr unsigned kMaxRestartsPerStep = 100000;
}  // namespace

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    count_ = 0;
    innerRunning_ = false;
    // With no runs the inner action is not started, and the first advance() finishes at once and
    // returns all of dt.
    if (times_ == 0) return;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

double Repeat::advance(double dt) {
    const unsigned run = getRunId();
    while (count_ < times_) {
        double rest = inner_->step(static_cast<float>(dt));
        // A callback inside the step may have ended this run; going on would restart the inner
        // action for a stopped parent.
        if (!isRunning(run)) return 0;
        if (!inner_->isDone()) return 0;
        // Cleared before the call, so a stop() of this action from within it does not stop the
        // inner one twice.
        innerRunning_ = false;
        inner_->stop();
        if (!isRunning(run)) return 0;
        // A 0.3 s action stepped by 0.5 s leaves 0.2 s for the next run.
        dt = rest;
        if (++count_ == times_) break;
        inner_->startWithTarget(target_);
        innerRunning_ = true;
    }
    done_ = true;
    return dt;
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    CompositeAction::stop();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

float RepeatForever::doStep(float dt) {
    const unsigned run = getRunId();
    for (unsigned restarts = 0; restarts < kMaxRestartsPerStep; ++restarts) {
        float rest = inner_->step(dt);
        if (!isRunning(run) || !inner_->isDone()) return 0;
        innerRunning_ = false;
        inner_->stop();
        if (!isRunning(run)) return 0;
        inner_->startWithTarget(target_);
        innerRunning_ = true;
        // An inner action without duration uses up no time and would loop until the limit, so it
        // gets one run per step.
        if (inner_->getDuration() <= 0 || rest <= 0) return 0;
        dt = rest;
    }
    return 0;
}

void RepeatForever::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    // An inner action that cannot be reversed leaves the repeat without a reverse too.
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace eng
