/*
 * Runs a group of actions side by side as one composite that lasts as long as its longest child.
 * Each step gives the same dt to every child still running, and a child that ends is stopped at
 * once while the others go on. The running flags are shared by advance() and stop(), so neither
 * stops a child the other has already ended.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"

namespace eng {

bool Spawn::init(const ActionList& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        children_.push_back({a, false});
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    for (Child& c : children_) {
        c.action->startWithTarget(target);
        c.running = true;
    }
}

double Spawn::advance(double dt) {
    const unsigned run = getRunId();
    // The child that ends last ends latest within this step, so it leaves the least time.
    double rest = dt;
    bool allDone = true;
    for (Child& c : children_) {
        if (!c.running) continue;
        double left = c.action->step(static_cast<float>(dt));
        if (!isRunning(run)) return 0;
        if (!c.action->isDone()) {
            allDone = false;
            continue;
        }
        // Cleared before the call, so that a Spawn::stop() triggered by the child skips it.
        c.running = false;
        c.action->stop();
        if (!isRunning(run)) return 0;
        // With dt 0.5, children that end after 0.2 and 0.4 leave 0.3 and 0.1, and 0.1 is passed
        // on.
        rest = std::min(rest, left);
    }
    if (!allDone) return 0;
    done_ = true;
    return rest;
}

void Spawn::stop() {
    for (Child& c : children_) {
        if (!c.running) continue;
        c.running = false;
        c.action->stop();
    }
    CompositeAction::stop();
}

Spawn* Spawn::clone() const {
    ActionList copies;
    for (const Child& c : children_) copies.push_back(c.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    ActionList reversed;
    for (const Child& c : children_) {
        FiniteTimeAction* r = c.action->reverse();
        if (!r) return nullptr;
        // Played backwards, a shorter action must end with the longest, so it starts late.
        float wait = duration_ - r->getDuration();
        // In a spawn of 3 seconds, a child of 1 second waits 2 and then plays reversed.
        reversed.push_back(wait > 0 ? Sequence::create(DelayTime::create(wait), r) : r);
    }
    return create(reversed);
}

}  // namespace eng
