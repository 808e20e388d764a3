#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace eng {
namespace {

static_assert(std::is_trivially_copyable_v<Vertex>, "quads are copied as raw bytes");

// Two triangles over the corners bottom-left, bottom-right, top-left, top-right.
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// Indices of `quads` consecutive quads, shared by every batch made of quads only, so a quad
// costs its four vertices and nothing more. Main thread only, like all drawing.
const int* quadIndices(size_t quads) {
    static std::vector<int> indices;
    const size_t have = indices.size() / 6;
    if (have < quads) {
        indices.resize(std::max(quads, have * 2) * 6);
        for (size_t q = have; q < indices.size() / 6; ++q)
            for (int k = 0; k < 6; ++k) indices[q * 6 + size_t(k)] = int(q * 4) + kQuadIndices[k];
    }
    return indices.data();
}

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

// While a batch holds quads only, indices_ stays empty and the shared quad indices are used;
// the first triangles of another shape write the quads' indices out and the batch goes on
// with explicit ones.
void Renderer::drawQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend) {
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    if (!indices_.empty()) {
        const int base = int(vertices_.size());
        for (int k : kQuadIndices) indices_.push_back(base + k);
    }
    if (vertices_.capacity() - vertices_.size() < 4) vertices_.reserve(std::max<size_t>(256, vertices_.size() * 2));
    // One block copy: per-element appends cost half again as much on scenes of many sprites.
    const size_t n = vertices_.size();
    vertices_.resize(n + 4);
    std::memcpy(&vertices_[n], quad, sizeof(Vertex) * 4);
}

void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode blend) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    // An index past the caller's vertices would make the device read outside the batch.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    if (indices_.empty() && !vertices_.empty()) {
        const int* quads = quadIndices(vertices_.size() / 4);
        indices_.assign(quads, quads + vertices_.size() / 4 * 6);
    }
    const int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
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
    if (vertices_.empty()) return;
    if (device_) {
        const int vertexCount = int(vertices_.size());
        const bool quadsOnly = indices_.empty();
        const int* indices = quadsOnly ? quadIndices(vertices_.size() / 4) : indices_.data();
        const int indexCount = quadsOnly ? vertexCount / 4 * 6 : int(indices_.size());
        device_->drawTriangles(batchTexture_, vertices_.data(), vertexCount, indices, indexCount, batchBlend_);
        ++batches_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
