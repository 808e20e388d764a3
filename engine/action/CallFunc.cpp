#include "engine/action/CallFunc.h"

namespace eng {

bool CallFunc::init(Function fn) {
    function_ = std::move(fn);
    return true;
}

void CallFunc::update(float t) {
    if (!target_ || !function_) return;
    // Held by this frame: the call may drop the last reference to this action.
    RefPtr<CallFunc> keep(this);
    function_();
}

bool CallFuncN::init(Function fn) {
    function_ = std::move(fn);
    return true;
}

void CallFuncN::update(float t) {
    if (!target_ || !function_) return;
    RefPtr<CallFuncN> keep(this);
    function_(target_);
}

}  // namespace eng
