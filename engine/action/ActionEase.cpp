/*
 * The outer action keeps the time and passes only eased progress to the inner one, which is never
 * stepped itself.
 */
#include "engine/action/ActionEase.h"

namespace eng {

bool ActionEase::init(ActionInterval* action, EaseKind kind, float rate) {
    if (!action) return false;
    inner_ = action;
    kind_ = kind;
    rate_ = rate;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void ActionEase::update(float t) {
    if (innerRunning_) inner_->update(easeValue(kind_, t, rate_));
}

void ActionEase::stop() {
    // The flag is cleared before the inner stop(), so a nested stop() cannot stop the inner action
    // twice.
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

ActionEase* ActionEase::clone() const { return create(inner_->clone(), kind_, rate_); }

ActionEase* ActionEase::reverse() const {
    // An inner action without a reverse leaves the ease without one too.
    ActionInterval* r = inner_->reverse();
    return r ? create(r, reverseEase(kind_), rate_) : nullptr;
}

}  // namespace eng
