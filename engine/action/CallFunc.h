#pragma once

#include <functional>

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Calls a function once. The callback may do anything to the target, including removing it
// or stopping this action.
class CallFunc : public ActionInstant {
public:
    using Function = std::function<void()>;
    static CallFunc* create(Function fn) { return createRef<CallFunc>(std::move(fn)); }

    bool init(Function fn);
    void update(float t) override;
    CallFunc* clone() const override { return create(function_); }
    CallFunc* reverse() const override { return create(function_); }

private:
    Function function_;
};

// Calls a function once with the target node.
class CallFuncN : public ActionInstant {
public:
    using Function = std::function<void(Node*)>;
    static CallFuncN* create(Function fn) { return createRef<CallFuncN>(std::move(fn)); }

    bool init(Function fn);
    void update(float t) override;
    CallFuncN* clone() const override { return create(function_); }
    CallFuncN* reverse() const override { return create(function_); }

private:
    Function function_;
};

}  // namespace eng
