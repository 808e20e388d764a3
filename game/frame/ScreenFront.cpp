#include "game/frame/ScreenFront.h"

#include "engine/base/Ref.h"
#include "engine/event/EventListenerKeyboard.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/GameManager.h"
#include "game/frame/LayerManager.h"

namespace {
// The arcade and the quit dialog are no layers of the registry: they take the back key while
// they are open.
bool isInFront(const BaseLayer* layer) {
    const auto& layers = LayerManager::getInstance()->getLayerList();
    if (!layer || layers.empty() || layers.back() != layer) return false;
    eng::EventListenerKeyboard* keys = GameManager::getInstance()->getKeyboard();
    return !keys || keys->isEnabled();
}
}  // namespace

namespace ScreenFront {
std::function<void()> whileInFront(BaseLayer* layer, std::function<void()> then, std::function<void()> dropped) {
    eng::WeakPtr<BaseLayer> weak(layer);
    return [weak, then = std::move(then), dropped = std::move(dropped)] {
        if (isInFront(weak.get())) {
            if (then) then();
        } else if (weak.get() && dropped) {
            dropped();
        }
    };
}
}  // namespace ScreenFront
