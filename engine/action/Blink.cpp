#include "engine/action/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

bool Blink::init(float duration, unsigned times) {
    times_ = times;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_ || times_ == 0 || done_) return;
    // Each blink is a hidden half followed by a shown half.
    float slice = 1.0f / static_cast<float>(times_);
    target_->setVisible(std::fmod(t, slice) >= slice / 2);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

}  // namespace eng
