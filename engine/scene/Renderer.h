#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace eng {

class Texture2D;

// Position in device pixels, colour, texture coordinate (0..1).
struct Vertex {
    float x, y;
    Color4B color;
    float u, v;
};

enum class BlendMode : uint8_t { Alpha, Additive, Opaque, Multiply };

// What the backend implements: it draws triangles and clips. Everything above it (batching,
// transforms, culling) is the engine's.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void beginFrame(const Color4B& clear) = 0;
    // texture may be null for untextured (solid colour) triangles.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) = 0;
    // Clip rectangle in device pixels; null turns clipping off.
    virtual void setClipRect(const Rect* pixels) = 0;
    virtual void endFrame() = 0;
    // Device size in pixels.
    virtual Size getPixelSize() const = 0;
    // Reads back the last drawn frame as RGBA rows from the top; false when unsupported.
    virtual bool readPixels(class Image& out) = 0;
    virtual unsigned getDrawCalls() const = 0;
    // Redirects drawing to an offscreen picture of width x height pixels, cleared transparent
    // and unclipped, until endOffscreen reads it back (RGBA rows from the top) and drawing
    // returns to the previous target. Pairs nest. False when the device has no offscreen
    // targets (clipping nodes then fall back to their stencil's bounds).
    virtual bool beginOffscreen(int width, int height) { return false; }
    virtual bool endOffscreen(class Image& out) { return false; }
    // Makes the device's copy of a texture now rather than at its first draw (preloads).
    virtual void prepareTexture(Texture2D* texture) {}
};

// Collects quads and triangles in draw order and hands the device one call per run of equal
// texture, blend mode and clip rectangle.
class Renderer {
public:
    explicit Renderer(RenderDevice* device = nullptr) : device_(device) {}
    void setDevice(RenderDevice* device) { device_ = device; }
    RenderDevice* getDevice() const { return device_; }

    void beginFrame(const Color4B& clear);
    void endFrame();

    // Quad corners in order bottom-left, bottom-right, top-left, top-right.
    void drawQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend);
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend);

    // Nested clip rectangles in device pixels; each push intersects with the current one.
    void pushClipRect(const Rect& pixels);
    void popClipRect();
    bool isClipping() const { return !clipStack_.empty(); }
    const Rect* currentClip() const { return clipStack_.empty() ? nullptr : &clipStack_.back(); }

    // Sends the pending batch to the device.
    void flush();
    // Batches submitted since beginFrame.
    unsigned getBatchCount() const { return batches_; }

private:
    // Room for n more pending vertices, which the caller fills.
    Vertex* appendVertices(size_t n) {
        if (vertexRoom_ < n) growVertices(n);
        Vertex* out = vertices_.data() + vertexCount_;
        vertexCount_ += n;
        vertexRoom_ -= n;
        return out;
    }
    void growVertices(size_t n);
    // A quad that starts a batch, needs room or joins one with explicit indices.
    void addQuadSlowly(Texture2D* texture, const Vertex quad[4], BlendMode blend);

    RenderDevice* device_;
    Texture2D* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    // Pending vertices are the first vertexCount_; the vector only grows, so appending a quad
    // is one block copy with no per-quad size bookkeeping or zero fill.
    std::vector<Vertex> vertices_;
    size_t vertexCount_ = 0;
    size_t vertexRoom_ = 0;
    std::vector<int> indices_;
    std::vector<Rect> clipStack_;
    unsigned batches_ = 0;
};

}  // namespace eng
