/*
 * Applies the stored flag as an absolute state, so running the same flip twice changes nothing
 * more.
 */
#include "engine/action/FlipActions.h"

#include "engine/scene/Sprite.h"

namespace eng {

void FlipX::update(float t) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedX(flipped_);
}

void FlipY::update(float t) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedY(flipped_);
}

}  // namespace eng
