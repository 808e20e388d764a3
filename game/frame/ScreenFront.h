#pragma once

#include <functional>

class BaseLayer;

// A button acts at the end of its squash, 0.6 s after the touch. By then a layer may have
// opened over its screen (the arcade, the quit dialog, a dialog of its own): the action
// belongs to a screen the player no longer looks at and is dropped.
namespace ScreenFront {
// `then`, run only when `layer` is in front as it fires: the last registered layer, with
// nothing holding the game's back key (the arcade, the quit dialog). Otherwise `dropped`,
// which gives the screen its button back.
std::function<void()> whileInFront(BaseLayer* layer, std::function<void()> then, std::function<void()> dropped);
}  // namespace ScreenFront
