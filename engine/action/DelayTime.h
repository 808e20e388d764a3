/*
 * Keeps no state of its own: the wait is the inherited duration, and a wait reversed is the same
 * wait, so reverse() makes a copy.
 */
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration) { return createRef<DelayTime>(duration); }

    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override { return create(duration_); }
    DelayTime* reverse() const override { return create(duration_); }
};

}  // namespace eng
