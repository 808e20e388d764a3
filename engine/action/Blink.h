#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Hides and shows the node `times` times over the duration; the visibility it had at the
// start comes back when the action stops, finished or not.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times) { return createRef<Blink>(duration, times); }

    bool init(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override { return create(duration_, times_); }
    Blink* reverse() const override { return create(duration_, times_); }

private:
    unsigned times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace eng
