/*
 * Plays an animation by turning its frame delays into a table of start units and mapping progress
 * back to an index. init() builds the table, startWithTarget() remembers the sprite's frame,
 * update() touches the sprite just when the index changes, and stop() may put the remembered frame
 * back.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

Animate* Animate::create(Animation* animation) { return createRef<Animate>(animation); }

Animate::Animate() = default;
Animate::~Animate() = default;

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    float units = 0;
    for (const AnimationFrame& f : animation->getFrames()) {
        // Delays of 1, 2 and 1 units give starts 0, 1 and 3, and a loop of 4 units.
        starts_.push_back(units);
        units += f.delayUnits;
    }
    unitsPerLoop_ = units;
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->getSpriteFrame() : nullptr;
    anyShown_ = false;
}

size_t Animate::frameAt(float t) const {
    // The end needs its own case: a whole number of loops leaves remainder 0 below, which would
    // show the first frame again.
    if (t >= 1) return starts_.size() - 1;
    double units = std::max(0.0f, t) * static_cast<double>(unitsPerLoop_) * animation_->getLoops();
    // The same slack as the clock, so a frame due at 0.5 s shows on the step that ends at 0.5 s.
    float delay = animation_->getDelayPerUnit();
    // Dividing by the delay per unit turns the slack into units; a zero delay must not reach the
    // division.
    if (delay > 0) units += kTimeSlack / delay;
    double inLoop = std::fmod(units, static_cast<double>(unitsPerLoop_));
    // Finds the first start beyond the position and steps back one: with starts 0, 1, 3, position
    // 1 gives index 1.
    auto next = std::upper_bound(starts_.begin(), starts_.end(), static_cast<float>(inLoop));
    return static_cast<size_t>(std::max<std::ptrdiff_t>(0, next - starts_.begin() - 1));
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || starts_.empty() || unitsPerLoop_ <= 0) return;
    size_t index = frameAt(t);
    // shown_ may hold an index from an earlier run, so it counts only once anyShown_ is set.
    if (anyShown_ && index == shown_) return;
    shown_ = index;
    anyShown_ = true;
    sprite->setSpriteFrame(animation_->getFrames()[index].spriteFrame.get());
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_->getRestoreOriginalFrame() && originalFrame_) sprite->setSpriteFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

Animate* Animate::clone() const { return create(animation_); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it)
        frames.push_back(it->spriteFrame.get());
    Animation* reversed = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace eng
