/*
 * Maintains a four-vertex quad and draws it without a texture. Its two halves are refreshed
 * separately: the colours when the displayed colour changes, the transformed corners inside draw()
 * when visitChanged_ or quadDirty_ is set. Both colour creators and init() end in the
 * initWithColor() that takes a size.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"

namespace eng {

LayerColor* LayerColor::create() { return createRef<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) return static_cast<LayerColor*>(layer->autorelease());
    // The layer has not been autoreleased at this point, so it is deleted directly.
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B::TRANSPARENT); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Has to follow Layer::init(), which sets the window size and would overwrite this one.
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Fills the vertex colours whatever the two setters did, so the quad is coloured before its
    // first draw.
    onDisplayedColorChanged();
    return true;
}

void LayerColor::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    quadDirty_ = true;
}

void LayerColor::onDisplayedColorChanged() {
    Color4B c{displayedColor_, displayedOpacity_};
    for (Vertex& v : quad_) v.color = c;
}

void LayerColor::updateCorners(const AffineTransform& t) {
    const float w = contentSize_.width, h = contentSize_.height;
    // The same corner order as the quad of LabelTtfText: bottom-left, bottom-right, top-left,
    // top-right.
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = t.apply(corners[i]);
        quad_[i].x = p.x;
        quad_[i].y = p.y;
    }
    quadDirty_ = false;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    if (displayedOpacity_ == 0 || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    if (visitChanged_ || quadDirty_) updateCorners(transform);
    // Only a displayed opacity of exactly 255 skips blending; 254 already blends.
    renderer.drawQuad(nullptr, quad_, displayedOpacity_ == 255 ? BlendMode::Opaque : BlendMode::Alpha);
}

}  // namespace eng
