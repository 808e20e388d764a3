#pragma once

#include "engine/action/ActionList.h"
#include "engine/action/CompositeAction.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs actions one after the other. The time left over when one ends goes to the next, so
// several may finish within one step. Create with create(a, b, c), create(a, b, nullptr),
// create({a, b}) or create(vector).
class Sequence : public CompositeAction {
public:
    template <class... Rest>
        requires kAllFiniteActions<Rest...>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return createRef<Sequence>(collectActions(first, rest...));
    }
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) { return create(ActionList(actions)); }
    static Sequence* create(const ActionList& actions) { return createRef<Sequence>(actions); }

    bool init(const ActionList& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    double advance(double dt) override;
    void startCurrent();

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace eng
