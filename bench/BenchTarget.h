#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "BenchScene.h"
#include "engine/backend/SdlRenderDevice.h"

namespace eng {
class Sprite;
}

namespace bench {

// A hidden window on the offscreen driver with a software or an OpenGL renderer, wrapped in
// the engine's device. The raw reference draws on the same SDL_Renderer.
struct Target {
    std::string name;
    SDL_Window* window = nullptr;
    std::unique_ptr<eng::SdlRenderDevice> device;

    SDL_Renderer* renderer() const { return device->sdlRenderer(); }
    ~Target();
};

// Null when that renderer is not available here.
std::unique_ptr<Target> openTarget(bool opengl, int width, int height);

// Forwards to the real device and adds up the time spent inside it, so that the engine's own
// work (actions, traversal, vertex output) is the frame minus this.
class TimingDevice final : public eng::RenderDevice {
public:
    explicit TimingDevice(eng::RenderDevice& inner) : inner_(inner) {}
    double takeMs() { double t = ms_; ms_ = 0; return t; }

    void beginFrame(const eng::Color4B& clear) override;
    void drawTriangles(eng::Texture2D* texture, const eng::Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, eng::BlendMode blend) override;
    void setClipRect(const eng::Rect* pixels) override;
    void endFrame() override;
    eng::Size getPixelSize() const override { return inner_.getPixelSize(); }
    bool readPixels(eng::Image& out) override { return inner_.readPixels(out); }
    unsigned getDrawCalls() const override { return inner_.getDrawCalls(); }

private:
    eng::RenderDevice& inner_;
    double ms_ = 0;
};

void resetDirector();

// The same scene as engine nodes: a fresh Director on `device`, one sprite per quad, spinning
// through actions when `spin` is set.
void buildEngineScene(eng::RenderDevice* device, const SceneDesc& scene, const eng::Image& atlas, bool spin);

}  // namespace bench
