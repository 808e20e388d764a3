/*
 * Keeps an ordered list of raw pointers and balances one retain and one release by hand for each
 * entry.
 */
#include "game/frame/LayerManager.h"

#include <algorithm>

#include "game/frame/BaseLayer.h"

namespace {
LayerManager* gInstance = nullptr;
}

LayerManager* LayerManager::getInstance() {
    if (!gInstance) gInstance = new LayerManager();
    return gInstance;
}

void LayerManager::destroyInstance() {
    LayerManager* instance = gInstance;
    gInstance = nullptr;
    if (instance) instance->release();
}

LayerManager::~LayerManager() {
    std::vector<BaseLayer*> layers;
    // Emptied first, so a removeLayer call triggered by a release finds nothing to release twice.
    layers.swap(layers_);
    for (BaseLayer* layer : layers) layer->release();
}

void LayerManager::addLayer(BaseLayer* layer) {
    if (!layer) return;
    layer->retain();
    layers_.push_back(layer);
}

void LayerManager::removeLayer(BaseLayer* layer) {
    auto it = std::find(layers_.begin(), layers_.end(), layer);
    if (it == layers_.end()) return;
    // Erased before the release, which may destroy the layer and re-enter this list.
    layers_.erase(it);
    layer->release();
}
