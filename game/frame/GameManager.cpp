/*
 * Shows one numbered screen at a time as a child of a single manager layer, and passes the back
 * key and broadcasts on to the layers registered with LayerManager. Layers enter that list in
 * their init and leave it in their cleanup, so swapping screens changes who hears the next key or
 * notification.
 */
#include "game/frame/GameManager.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Scene.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/LayerManager.h"
#include "game/frame/ScreenFactory.h"
#include "game/services/PlumeHelper.h"
#include "game/services/SingleInstance.h"

GameManager* GameManager::getInstance() {
    return SingleInstance<GameManager>::get([] {
        auto* manager = new GameManager();
        manager->init();
        return manager;
    });
}

void GameManager::reset() { SingleInstance<GameManager>::reset(); }

// The back-key listener is attached to the manager and leaves the dispatcher with it.
GameManager::~GameManager() = default;

bool GameManager::init() { return eng::Layer::init(); }

eng::Scene* GameManager::scene() {
    eng::Scene* scene = eng::Scene::create();
    GameManager* manager = getInstance();
    scene->addChild(manager);
    // The listener is made once per manager, so calling scene() again does not add a second one
    // that would handle each back key twice.
    if (!manager->keyboard_) {
        manager->keyboard_ = eng::EventListenerKeyboard::create();
        manager->keyboard_->onKeyReleased = [manager](eng::KeyCode code, eng::Event*) {
            if (code == eng::KeyCode::KEY_BACK) manager->onBackKey();
        };
        manager->getEventDispatcher()->addEventListenerWithSceneGraphPriority(manager->keyboard_.get(), manager);
    }
    return scene;
}

void GameManager::onBackKey() {
    const auto& layers = LayerManager::getInstance()->getLayerList();
    if (layers.empty()) return;
    // The layer may remove itself while handling the key, and the list's reference would go with
    // it; this one keeps it alive until the call returns.
    eng::RefPtr<BaseLayer> front(layers.back());
    front->backKeyPressed();
}

void GameManager::execute(int type, void* data) {
    // Looked up before anything is torn down, so an unknown number leaves the current screen
    // standing.
    ScreenFactory factory = screenFactoryFor(type);
    if (!factory) {
        eng::log("GameManager: no screen has the number %d", type);
        return;
    }
    if (current_) {
        BaseLayer* old = current_;
        // Cleared before the removal, which runs the old screen's onDestroy: an execute called
        // from there finds no current screen and does not remove it twice.
        current_ = nullptr;
        old->removeFromParentAndCleanup(true);
        PlumeHelper::removeAllImgRes();
    }
    // Takes away whatever else was added to the manager, and so must come before the new screen is
    // added.
    createEffect(EFFECT_CLEAR);
    BaseLayer* screen = factory(data);
    // The old screen is already gone here, so a failed creation leaves the manager empty with
    // current_ null.
    if (!screen) {
        eng::log("GameManager: screen %d could not be created", type);
        return;
    }
    current_ = screen;
    addChild(screen);
}

void GameManager::createEffect(int effect) {
    if (effect == EFFECT_CLEAR) removeAllChildrenWithCleanup(true);
}

void GameManager::sendNotify(unsigned id, void* data) {
    // Receivers may create or destroy layers: the copy fixes who is told, the references
    // keep every receiver alive until the broadcast ends.
    std::vector<eng::RefPtr<BaseLayer>> receivers(LayerManager::getInstance()->getLayerList().begin(),
                                                  LayerManager::getInstance()->getLayerList().end());
    // If the first receiver removes the second, the second is still told, after its onDestroy; a
    // layer created meanwhile is not. Each receiver gets the same data pointer.
    for (const auto& layer : receivers) layer->onNotify(id, data);
}
