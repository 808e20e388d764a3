/*
 * Draws a node's children through a stencil. A visit with a visible stencil first records the
 * stencil's triangles in device pixels, and what they cover picks the path: no stencil pixels at
 * all, a plain clip rectangle, or a mask. The masked path records the children too, renders both
 * recordings offscreen at one size, combines them pixel by pixel and draws the result as a single
 * textured quad. The stencil is held apart from the child list, so enter, exit and cleanup are
 * passed on to it by hand.
 */
#include "engine/scene/ClippingNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/scene/ClippingNodeRecorder.h"
#include "engine/scene/Renderer.h"

namespace eng {
namespace {

// The comparison is strict: at threshold 127 an alpha of 128 passes and 127 does not; inverted
// swaps the two.
bool passes(uint8_t stencilAlpha, int threshold, bool inverted) { return (stencilAlpha > threshold) != inverted; }

// Offscreen pictures come back premultiplied (blending onto transparent black); the
// composite quad is blended straight, so undo it where the stencil lets content through.
void applyMask(Image& content, const Image& mask, int threshold, bool inverted) {
    std::vector<uint8_t>& px = content.pixels();
    // Indexed in step with the content, so both pictures must have the same size.
    const std::vector<uint8_t>& m = mask.pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        uint8_t a = px[i + 3];
        if (a == 0) continue;
        if (!passes(m[i + 3], threshold, inverted)) {
            px[i] = px[i + 1] = px[i + 2] = px[i + 3] = 0;
            continue;
        }
        // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // Alpha 0 was skipped above, so the division is defined.
        for (size_t k = 0; k < 3; ++k) px[i + k] = uint8_t(std::min(255u, (px[i + k] * 255u + a / 2) / a));
    }
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not meet give a zero size, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whole pixels covering r.
Rect outward(const Rect& r) {
    float x0 = std::floor(r.getMinX()), y0 = std::floor(r.getMinY());
    return {x0, y0, std::ceil(r.getMaxX()) - x0, std::ceil(r.getMaxY()) - y0};
}

}  // namespace

ClippingNode* ClippingNode::create() { return createRef<ClippingNode>(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) { return createRef<ClippingNode>(stencil); }

ClippingNode::~ClippingNode() = default;

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    stencil_ = stencil;
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Holds the old stencil alive until its onExit below, since the assignment may drop the last
    // reference.
    RefPtr<Node> old = stencil_;
    stencil_ = stencil;
    if (!isRunning()) return;
    if (old) old->onExit();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

void ClippingNode::visitChildren(Renderer& renderer, bool dirty) {
    sortAllChildren();
    // By index: a child's visit may change this list (see Node::visit).
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->visit(renderer, visitTransform_, dirty);
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!visible_) return;
    bool dirty = parentDirty || visitDirty_;
    if (dirty) {
        visitTransform_ = parentTransform * getNodeToParentTransform();
        visitDirty_ = false;
    }
    lastFast_ = false;
    // With no stencil shape, nothing lies inside it and everything lies outside, so only an
    // inverted node draws.
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) visitChildren(renderer, dirty);
        return;
    }
    ClippingNodeRecorder stencil(nullptr);
    Renderer capture(&stencil);
    stencil_->visit(capture, visitTransform_, true);
    capture.flush();
    if (stencil.empty()) {
        if (inverted_) visitChildren(renderer, dirty);
        return;
    }
    bool wholeShape = alphaThreshold_ >= 1;
    // The lowest alpha that passes, matching the strict test of the masked path: 0.5 gives
    // floor(127.5) + 1 = 128. At threshold 1 the value 0 asks nothing of the alpha.
    int minAlpha = wholeShape ? 0 : int(std::floor(alphaThreshold_ * 255)) + 1;
    Rect box;
    // A clip rectangle can only keep what is inside it, so inverted nodes always go on to the
    // mask.
    if (!inverted_ && stencil.coversUprightRect(box, minAlpha, wholeShape)) {
        lastFast_ = true;
        renderer.pushClipRect(box);
        visitChildren(renderer, dirty);
        renderer.popClipRect();
        return;
    }
    drawMasked(renderer, stencil);
}

void ClippingNode::drawMasked(Renderer& renderer, const ClippingNodeRecorder& stencil) {
    RenderDevice* device = renderer.getDevice();
    ClippingNodeRecorder content(device);
    Renderer contentRenderer(&content);
    visitChildren(contentRenderer, true);
    contentRenderer.flush();
    if (content.empty() || !device) return;

    Rect area = content.bounds();
    // Inverted content shows outside the stencil, so its whole box is needed; otherwise only the
    // overlap can be visible.
    if (!inverted_) area = intersect(area, stencil.bounds());
    Size screen = device->getPixelSize();
    area = intersect(outward(area), Rect(0, 0, screen.width, screen.height));
    int w = int(area.size.width), h = int(area.size.height);
    if (w <= 0 || h <= 0) return;

    // Moves the area's corner to pixel (0, 0) of both offscreen pictures, which keeps them
    // aligned.
    Vec2 offset = -area.origin;
    Image picture, mask;
    bool ok = device->beginOffscreen(w, h);
    if (ok) {
        content.replay(*device, offset, false);
        ok = device->endOffscreen(picture);
    }
    if (ok && device->beginOffscreen(w, h)) {
        stencil.replay(*device, offset, alphaThreshold_ >= 1);
        ok = device->endOffscreen(mask);
    } else {
        ok = false;
    }
    if (!ok) {
        static bool reported = false;
        if (!reported) log("clipping: no offscreen drawing on this device; clipping to the stencil's bounds");
        reported = true;
        // The recording is already in device pixels, so it is replayed unmoved rather than
        // visiting the children a second time.
        renderer.pushClipRect(area);
        content.replay(*device, Vec2::ZERO, false);
        renderer.popClipRect();
        return;
    }
    // At threshold 1 the mask was drawn solid white, so any alpha above 0 marks the shape. Below
    // 1, 0.5 gives 127, and negative values count as 0.
    int threshold = alphaThreshold_ >= 1 ? 0 : int(std::floor(std::max(0.0f, alphaThreshold_) * 255));
    applyMask(picture, mask, threshold, inverted_);
    if (masked_)
        masked_->updateImage(picture);
    else
        masked_ = Texture2D::createWithImage(picture);
    Color4B white = Color4B::WHITE;
    float x0 = area.getMinX(), y0 = area.getMinY(), x1 = area.getMaxX(), y1 = area.getMaxY();
    // Device pixels run y down, so the picture's top row sits at y0.
    Vertex quad[4] = {{x0, y1, white, 0, 1}, {x1, y1, white, 1, 1}, {x0, y0, white, 0, 0}, {x1, y0, white, 1, 0}};
    renderer.drawQuad(masked_.get(), quad, BlendMode::Alpha);
}

}  // namespace eng
