/*
 * Draws a widget's optional solid background and, when clipping is on, confines the widget and its
 * children to its rectangle. visit wraps the normal widget traversal in a clip rectangle, and draw
 * emits the background as one untextured quad.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Renderer.h"

namespace eng::ui {

Layout* Layout::create() { return createRef<Layout>(); }

void Layout::setBackGroundColor(const Color3B& color) { background_ = color; }

const Color3B& Layout::getBackGroundColor() const {
    // Static because the function returns a reference, which must outlive the call.
    static const Color3B kNone = Color3B::WHITE;
    return background_ ? *background_ : kNone;
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!clipping_ || !visible_) return Widget::visit(renderer, parentTransform, parentDirty);
    AffineTransform toDevice = parentTransform * getNodeToParentTransform();
    // Each push needs the pop below, so nothing may return between them.
    renderer.pushClipRect(toDevice.applyRect(Rect(0, 0, contentSize_.width, contentSize_.height)));
    Widget::visit(renderer, parentTransform, parentDirty);
    renderer.popClipRect();
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!background_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    // Multiplies two 0 to 255 values as fractions, rounding to nearest: 255 with x gives x, and
    // 128 with 128 gives (16384 + 127) / 255 = 64.
    auto mul = [](uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * b + 127) / 255); };
    uint8_t alpha = mul(backgroundOpacity_, displayedOpacity_);
    if (alpha == 0) return;
    Color4B c(mul(background_->r, displayedColor_.r), mul(background_->g, displayedColor_.g),
              mul(background_->b, displayedColor_.b), alpha);
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = transform.apply(corners[i]);
        quad[i] = {p.x, p.y, c, 0, 0};
    }
    // Blending is skipped only at full alpha, where nothing behind can show through.
    renderer.drawQuad(nullptr, quad, alpha == 255 ? BlendMode::Opaque : BlendMode::Alpha);
}

void Layout::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Layout*>(model);
    if (!m) return;
    background_ = m->background_;
    backgroundOpacity_ = m->backgroundOpacity_;
    clipping_ = m->clipping_;
}

}  // namespace eng::ui
