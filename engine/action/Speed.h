/*
 * Declares a wrapper that scales the time another action receives and takes its end from that
 * action. init() refuses a null action, and the other methods rely on this by using inner_
 * unchecked.
 */
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Ref.h"

namespace eng {

// Plays another action faster (speed > 1) or slower (speed < 1); speed 0 holds it.
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed) { return createRef<Speed>(action, speed); }

    bool init(Action* action, float speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return inner_->isDone(); }
    Speed* clone() const override;
    Speed* reverse() const override;

    // Negative speeds become 0, so time never runs backwards. A change made while playing counts
    // from the next step.
    void setSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    float getSpeed() const { return speed_; }
    Action* getInnerAction() const { return inner_; }
    void prefetchStep() const override { prefetchObject(inner_.get()); }

private:
    float doStep(float dt) override;

    RefPtr<Action> inner_;
    float speed_ = 1;
    bool innerRunning_ = false;
};

}  // namespace eng
