/*
 * Plays a list of actions back to back, as one composite whose duration is the sum of theirs.
 * current_ and currentStarted_ track the one child in progress. advance() steps that child, stops
 * it once done and hands its unused time to the next, while stop() ends a child that is still
 * started.
 */
#include "engine/action/Sequence.h"

namespace eng {

bool Sequence::init(const ActionList& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        total += a->getDuration();
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    startCurrent();
}

void Sequence::startCurrent() {
    if (current_ >= actions_.size()) return;
    actions_[current_]->startWithTarget(target_);
    currentStarted_ = true;
}

double Sequence::advance(double dt) {
    // A child's step() or stop() can run code that stops or restarts this sequence. The id taken
    // here reveals that, and advance() then leaves without touching the state of the other run.
    const unsigned run = getRunId();
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) startCurrent();
        double rest = a->step(static_cast<float>(dt));
        if (!isRunning(run)) return 0;
        if (!a->isDone()) return 0;
        // Cleared before the child's stop(), so a Sequence::stop() called from inside it doesn't
        // stop the child again.
        currentStarted_ = false;
        a->stop();
        if (!isRunning(run)) return 0;
        ++current_;
        if (current_ < actions_.size()) startCurrent();
        dt = rest;
    }
    done_ = true;
    return dt;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    CompositeAction::stop();
}

Sequence* Sequence::clone() const {
    ActionList copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    ActionList reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One child without a reverse leaves the whole sequence without one.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace eng
