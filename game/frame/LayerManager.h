#pragma once

#include <vector>

#include "engine/base/Ref.h"

class BaseLayer;

// Every live BaseLayer in creation order; the last one is the layer in front (it gets the
// back key). Holds one reference to each.
class LayerManager : public eng::Ref {
public:
    static LayerManager* getInstance();
    // Drops the registry and the references it holds (tests, shutdown).
    static void reset();

    void addLayer(BaseLayer* layer);
    // Removes the first occurrence; a layer that is not registered is ignored.
    void removeLayer(BaseLayer* layer);
    const std::vector<BaseLayer*>& getLayerList() const { return layers_; }

    ~LayerManager() override;

private:
    LayerManager() = default;
    std::vector<BaseLayer*> layers_;
};
