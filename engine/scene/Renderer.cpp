#include "engine/scene/Renderer.h"

#include <algorithm>

namespace eng {
namespace {

// Two triangles over the corners bottom-left, bottom-right, top-left, top-right.
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void Renderer::beginFrame(const Color4B& clear) {
    vertices_.clear();
    indices_.clear();
    clipStack_.clear();
    batches_ = 0;
    batchTexture_ = nullptr;
    if (!device_) return;
    device_->beginFrame(clear);
    device_->setClipRect(nullptr);
}

void Renderer::endFrame() {
    flush();
    // A push without its pop must not leak into the next frame's first batch.
    if (!clipStack_.empty() && device_) device_->setClipRect(nullptr);
    clipStack_.clear();
    if (device_) device_->endFrame();
}

void Renderer::drawQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend) {
    if (!indices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    const int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), quad, quad + 4);
    const size_t at = indices_.size();
    indices_.resize(at + 6);
    int* out = indices_.data() + at;
    for (int i = 0; i < 6; ++i) out[i] = base + kQuadIndices[i];
}

void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode blend) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    // An index past the caller's vertices would make the device read outside the batch.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    if (!indices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    const int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    const size_t at = indices_.size();
    indices_.resize(at + size_t(indexCount));
    int* out = indices_.data() + at;
    for (int i = 0; i < indexCount; ++i) out[i] = base + indices[i];
}

void Renderer::pushClipRect(const Rect& pixels) {
    flush();
    clipStack_.push_back(clipStack_.empty() ? pixels : intersect(clipStack_.back(), pixels));
    if (device_) device_->setClipRect(&clipStack_.back());
}

void Renderer::popClipRect() {
    if (clipStack_.empty()) return;
    flush();
    clipStack_.pop_back();
    if (device_) device_->setClipRect(currentClip());
}

void Renderer::flush() {
    if (indices_.empty()) return;
    if (device_) {
        device_->drawTriangles(batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                               int(indices_.size()), batchBlend_);
        ++batches_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
