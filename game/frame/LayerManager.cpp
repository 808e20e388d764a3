/*
 * Keeps the list of live layers, holding one reference per entry from addLayer until removeLayer
 * or the destructor.
 */
#include "game/frame/LayerManager.h"

#include <algorithm>

#include "game/frame/BaseLayer.h"
#include "game/services/SingleInstance.h"

LayerManager* LayerManager::getInstance() {
    return SingleInstance<LayerManager>::get([] { return new LayerManager(); });
}

void LayerManager::reset() { SingleInstance<LayerManager>::reset(); }

LayerManager::~LayerManager() {
    std::vector<BaseLayer*> layers;
    // The list is emptied before the releases, so a removeLayer call made during one finds no
    // entry and cannot release twice.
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
    layers_.erase(it);
    layer->release();
}
