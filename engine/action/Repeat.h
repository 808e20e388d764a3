#pragma once

#include "engine/action/CompositeAction.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs an action `times` times in a row, carrying the remainder across the restarts.
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times) { return createRef<Repeat>(action, times); }

    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }
    void prefetchStep() const override { prefetchObject(inner_.get()); }

private:
    double advance(double dt) override;

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned count_ = 0;
    bool innerRunning_ = false;
};

// Restarts its action for ever. An action of no duration runs once per step, since carrying
// the remainder into it would loop without end.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action) { return createRef<RepeatForever>(action); }

    bool init(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }
    void prefetchStep() const override { prefetchObject(inner_.get()); }

private:
    float doStep(float dt) override;

    RefPtr<FiniteTimeAction> inner_;
    bool innerRunning_ = false;
};

}  // namespace eng
