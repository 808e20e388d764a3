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
    vertexCount_ = 0;
    vertexRoom_ = vertices_.size();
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
    // The common case, another quad of the running quads-only batch, stays a few instructions.
    if (texture == batchTexture_ && blend == batchBlend_ && indices_.empty() && vertexRoom_ >= 4) {
        std::memcpy(vertices_.data() + vertexCount_, quad, sizeof(Vertex) * 4);
        vertexCount_ += 4;
        vertexRoom_ -= 4;
        return;
    }
    addQuadSlowly(texture, quad, blend);
}

void Renderer::addQuadSlowly(Texture2D* texture, const Vertex quad[4], BlendMode blend) {
    if (vertexCount_ && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    if (!indices_.empty()) {
        const int base = int(vertexCount_);
        for (int k : kQuadIndices) indices_.push_back(base + k);
    }
    std::memcpy(appendVertices(4), quad, sizeof(Vertex) * 4);
}

void Renderer::growVertices(size_t n) {
    vertices_.resize(std::max({size_t(256), vertexCount_ + n, vertices_.size() * 2}));
    vertexRoom_ = vertices_.size() - vertexCount_;
}

void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode blend) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    // An index past the caller's vertices would make the device read outside the batch.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    if (vertexCount_ && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    if (indices_.empty() && vertexCount_) {
        const int* quads = quadIndices(vertexCount_ / 4);
        indices_.assign(quads, quads + vertexCount_ / 4 * 6);
    }
    const int base = int(vertexCount_);
    std::memcpy(appendVertices(size_t(vertexCount)), vertices, sizeof(Vertex) * size_t(vertexCount));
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
    if (!vertexCount_) return;
    if (device_) {
        const int vertexCount = int(vertexCount_);
        const bool quadsOnly = indices_.empty();
        const int* indices = quadsOnly ? quadIndices(vertexCount_ / 4) : indices_.data();
        const int indexCount = quadsOnly ? vertexCount / 4 * 6 : int(indices_.size());
        device_->drawTriangles(batchTexture_, vertices_.data(), vertexCount, indices, indexCount, batchBlend_);
        ++batches_;
    }
    vertexCount_ = 0;
    vertexRoom_ = vertices_.size();
    indices_.clear();
}

}  // namespace eng
