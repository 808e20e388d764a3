#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"

namespace eng {

// A layer filled with one colour. The colour's alpha is the layer's opacity; a fully opaque
// layer is drawn without blending (much cheaper for the software renderer).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedColorChanged() override;

private:
    void updateCorners(const AffineTransform& transform);

    Vertex quad_[4]{};
    bool quadDirty_ = true;
};

}  // namespace eng
