/*
 * Blends opacity and colour from a start value captured when the action starts to a value computed
 * from t. Each update works from that start, not from the last result, so rounding and clamping do
 * not build up. Both kinds pass their results through toChannel().
 */
#include "engine/action/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Lerp.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// Clamps before narrowing, so an overshooting ease saturates instead of wrapping: 260 becomes 255
// and -3 becomes 0.
uint8_t toChannel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

Color3B lerpColor(const Color3B& a, const Color3B& b, float t) {
    return {toChannel(lerp(a.r, b.r, t)), toChannel(lerp(a.g, b.g, t)), toChannel(lerp(a.b, b.b, t))};
}
}  // namespace

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(toChannel(lerp(start_, end_, t)));
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

// Defined here because FadeOut is declared after FadeIn in the header.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) target_->setColor(lerpColor(start_, end_, t));
}

TintTo* TintTo::clone() const { return create(duration_, end_); }

bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
    delta_[0] = dr;
    delta_[1] = dg;
    delta_[2] = db;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // From 200 with a delta of 100, t = 0.5 gives 250 and t = 1 gives 300, clamped to 255.
    target_->setColor({toChannel(start_.r + delta_[0] * t), toChannel(start_.g + delta_[1] * t),
                       toChannel(start_.b + delta_[2] * t)});
}

TintBy* TintBy::clone() const { return create(duration_, delta_[0], delta_[1], delta_[2]); }

TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-delta_[0]), static_cast<int16_t>(-delta_[1]),
                  static_cast<int16_t>(-delta_[2]));
}

}  // namespace eng
