#pragma once

#include "engine/action/Action.h"

namespace eng {

// An action with a known length. update(t) applies progress t (0 start, 1 end); eases may
// hand values slightly outside [0, 1] to overshoot.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    virtual void update(float t) {}

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0;
    bool done_ = false;
};

// An action spread over time. Elapsed time accumulates in double, and the action counts as
// finished within kTimeSlack of its duration so that float frame times never cost a frame
// (30 steps of 1/60 s end a 0.5 s action). The last update always receives exactly 1.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kTimeSlack = 1e-6;

    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    double getElapsed() const { return elapsed_; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    double elapsed_ = 0;

private:
    float doStep(float dt) override;
};

// Finishes on its first step whatever dt is, and hands the whole dt back.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

private:
    float doStep(float dt) override;
};

}  // namespace eng
