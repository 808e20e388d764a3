/*
 * Each update() makes one change to the target, ignoring t, and does nothing without a target.
 */
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

void Show::update(float t) {
    if (target_) target_->setVisible(true);
}

// Defined here because Hide is declared after Show in the header.
ActionInstant* Show::reverse() const { return Hide::create(); }

void Hide::update(float t) {
    if (target_) target_->setVisible(false);
}

void ToggleVisibility::update(float t) {
    if (target_) target_->setVisible(!target_->isVisible());
}

void Place::update(float t) {
    if (target_) target_->setPosition(position_);
}

void RemoveSelf::update(float t) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace eng
