#include "game/frame/ScreenFront.h"

#include "engine/base/Ref.h"
#include "engine/event/EventListenerKeyboard.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/GameManager.h"
#include "game/frame/LayerManager.h"

namespace {
// The arcade and the quit dialog take the back key while they are open.
bool isKeyHeld() {
    eng::EventListenerKeyboard* keys = GameManager::getInstance()->getKeyboard();
    return keys && !keys->isEnabled();
}

bool isInFront(const BaseLayer* layer, bool keyHeldBefore) {
    const auto& layers = LayerManager::getInstance()->getLayerList();
    if (!layer || layers.empty() || layers.back() != layer) return false;
    return keyHeldBefore || !isKeyHeld();
}
}  // namespace

namespace ScreenFront {
std::function<void()> whileInFront(BaseLayer* layer, std::function<void()> then, std::function<void()> dropped) {
    eng::WeakPtr<BaseLayer> weak(layer);
    bool keyHeld = isKeyHeld();
    return [weak, keyHeld, then = std::move(then), dropped = std::move(dropped)] {
        if (isInFront(weak.get(), keyHeld)) {
            if (then) then();
        } else if (weak.get() && dropped) {
            dropped();
        }
    };
}
}  // namespace ScreenFront
