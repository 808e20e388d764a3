/*
 * Declares a composite whose children share one clock. The create() overloads gather their
 * arguments into an ActionList for init(), which skips null entries and fixes the duration.
 * startWithTarget() then starts the children together, and advance() steps them until the last is
 * done.
 */
#pragma once

#include "engine/action/ActionList.h"
#include "engine/action/CompositeAction.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs actions together; it lasts as long as the longest one. Created like a Sequence.
class Spawn : public CompositeAction {
public:
    template <class... Rest>
        requires kAllFiniteActions<Rest...>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return createRef<Spawn>(collectActions(first, rest...));
    }
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) { return create(ActionList(actions)); }
    static Spawn* create(const ActionList& actions) { return createRef<Spawn>(actions); }

    bool init(const ActionList& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    double advance(double dt) override;

    struct Child {
        RefPtr<FiniteTimeAction> action;
        // True from the child's start until it ends or is stopped; children that have finished
        // early are no longer stepped.
        bool running = false;
    };
    std::vector<Child> children_;
};

}  // namespace eng
