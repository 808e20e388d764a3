#pragma once

#include "engine/action/ActionInterval.h"

namespace eng {

// Base of actions made of other actions (Sequence, Spawn, Repeat). Children are always moved
// by step(), so each carries its own remainder; an ease driving the composite through
// update(t) is turned into forward steps of the eased time (overshoot is clamped, since a
// callback that already ran cannot be taken back).
class CompositeAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Steps the children by dt; sets done_ when the last one finished and returns the
    // unused remainder (0 while running, or when a callback stopped this action).
    virtual double advance(double dt) = 0;

private:
    float doStep(float dt) override;
    // Time already handed to the children through update(t).
    double driven_ = 0;
};

}  // namespace eng
