#pragma once

#include <vector>

#include "engine/scene/Renderer.h"

namespace eng {

// A render device that keeps what is drawn to it (triangles and clip changes, in device
// pixels) so a clipping node can measure it and draw it again elsewhere. Offscreen drawing
// asked of it, by a clipping node nested inside, goes straight to the real device.
class ClippingNodeRecorder final : public RenderDevice {
public:
    explicit ClippingNodeRecorder(RenderDevice* real) : real_(real) {}

    void beginFrame(const Color4B&) override {}
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void setClipRect(const Rect* pixels) override;
    void endFrame() override {}
    Size getPixelSize() const override { return real_ ? real_->getPixelSize() : Size::ZERO; }
    bool readPixels(Image&) override { return false; }
    unsigned getDrawCalls() const override { return unsigned(commands_.size()); }
    bool beginOffscreen(int width, int height) override;
    bool endOffscreen(Image& out) override;

    bool empty() const { return triangles_ == 0; }
    // Box around every vertex drawn (clips not applied).
    Rect bounds() const;
    // When everything drawn covers exactly one upright rectangle, sets it and returns true.
    // minAlpha > 0 also asks every vertex to be at least that opaque; textured triangles are
    // refused unless ignoreTexture.
    bool coversUprightRect(Rect& out, int minAlpha, bool ignoreTexture) const;
    // Draws it all again onto device, moved by offset. solidWhite draws every triangle as
    // untextured opaque white (the shape only).
    void replay(RenderDevice& device, const Vec2& offset, bool solidWhite) const;

private:
    struct Command {
        bool isClip;
        bool clipOn;
        Rect clip;
        Texture2D* texture;
        BlendMode blend;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };

    RenderDevice* real_;
    int offscreenDepth_ = 0;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    size_t triangles_ = 0;
};

}  // namespace eng
