#pragma once

#include <memory>
#include <vector>

#include "engine/media/Image.h"
#include "engine/scene/Renderer.h"

// Only the backend's .cpp files see SDL itself; callers get opaque pointers.
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// Draws the engine's triangle batches with an SDL_Renderer: a window's (accelerated or
// software) or a software renderer over a plain surface (headless).
class SdlRenderDevice final : public RenderDevice {
public:
    // Takes ownership of the renderer and of the surface it draws into (null for a window).
    SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* target);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    void beginFrame(const Color4B& clear) override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void setClipRect(const Rect* pixels) override;
    void endFrame() override;
    // The frame's size when one is set (the space everything is drawn in), else the target's.
    Size getPixelSize() const override;
    // The frame only; readWindow() gives the whole target with the boxes around the frame.
    bool readPixels(Image& out) override;
    unsigned getDrawCalls() const override { return drawCalls_; }
    bool beginOffscreen(int width, int height) override;
    bool endOffscreen(Image& out) override;
    void prepareTexture(Texture2D* texture) override;

    // The part of the target (pixels, y down) the game draws in; outside it the backdrop is
    // drawn: `tile` repeated over `base`, tinted by `tint`. An empty rect: the whole target.
    void setFrame(const Rect& targetPixels);
    const Rect& getFrame() const { return frame_; }
    void setBackdrop(Texture2D* tile, Color4B base, Color4B tint);
    Size getTargetSize() const;
    bool readWindow(Image& out);

    // Pixels of the frame the design area covers; outside it the frame is cleared black
    // (the letter-box bars) and nothing is drawn. An empty rect means the whole target.
    void setContentRect(const Rect& pixels);
    // A window's back buffer is undefined after presenting, so a capture asks beforehand to
    // keep a copy of the next frame; readPixels then hands that copy out.
    void keepNextFrame() { keepNext_ = true; }
    bool hasKeptFrame() const { return hasKept_; }

    // Software renderer only: quads that are axis-aligned at one texel per pixel are moved onto
    // whole pixels so that they are blitted (engine/backend/PixelSnap.h). On by default.
    void setPixelSnapping(bool on) { pixelSnapping_ = on; }
    // Software renderer only: a picture drawn at the same scale frame after frame is blitted
    // from a copy at its drawn size (drawScaledCopy in the .cpp). On by default.
    void setScaledCopies(bool on) { scaledCopies_ = on; }
    // Quads drawn from such a copy since the device was made.
    unsigned getScaledCopyDraws() const { return scaledCopyDraws_; }

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool isSoftware() const { return software_; }

private:
    struct Liveness;
    void* textureFor(Texture2D* texture);
    bool readTarget(Image& out);
    void applyClip();
    void applyViewport();
    void drawBackdrop();
    const Vertex* snappedQuads(Texture2D* texture, const Vertex* vertices, int vertexCount);
    bool blendFillQuad(const Vertex* vertices, const int* indices, int indexCount);
    bool drawScaledCopy(Texture2D* texture, const Vertex* quad, BlendMode blend);
    bool makeScaledCopy(SDL_Texture* source, const Vertex local[4], int w, int h, SDL_Texture*& copy);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    bool software_ = false;
    bool pixelSnapping_ = true;
    bool scaledCopies_ = true;
    unsigned frames_ = 0;
    unsigned scaledCopyDraws_ = 0;
    std::vector<Vertex> snapped_;
    std::shared_ptr<Liveness> liveness_;
    unsigned drawCalls_ = 0;
    Rect content_;
    Rect frame_;
    Texture2D* backdropTile_ = nullptr;  // kept alive by whoever set it
    Color4B backdropBase_{0, 0, 0, 255}, backdropTint_{255, 255, 255, 255};
    Rect clip_;
    bool clipping_ = false;
    bool clipEmpty_ = false;
    bool keepNext_ = false;
    bool hasKept_ = false;
    Image kept_;

    // An offscreen target being drawn into, with the state to return to (SdlOffscreen.cpp).
    struct Offscreen {
        SDL_Texture* texture;
        SDL_Texture* previous;
        int width, height;
        Rect clip, content;
        bool clipping;
    };
    std::vector<Offscreen> offscreens_;
};

}  // namespace eng
