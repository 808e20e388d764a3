#pragma once

// A render device that hands every call on to the real one and adds up the time spent in it,
// so that one drawn frame splits into the renderer's part (texture uploads, pixels, present)
// and the rest: the engine's own CPU (update, decoding on the main thread, traversal, vertex
// output), the same share a device that draws nothing leaves.

#include <chrono>

#include "engine/scene/Renderer.h"

namespace bench {

class TimedDevice : public eng::RenderDevice {
public:
    explicit TimedDevice(eng::RenderDevice* real) : real_(real) {}
    // The device a new target brought (a resized headless frame).
    void setReal(eng::RenderDevice* real) { real_ = real; }
    eng::RenderDevice* real() const { return real_; }

    // Milliseconds spent in the real device since the last call.
    double takeMs() {
        const double ms = std::chrono::duration<double, std::milli>(spent_).count();
        spent_ = {};
        return ms;
    }

    void beginFrame(const eng::Color4B& clear) override { timed([&] { real_->beginFrame(clear); }); }
    void drawTriangles(eng::Texture2D* texture, const eng::Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, eng::BlendMode blend) override {
        timed([&] { real_->drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend); });
    }
    void setClipRect(const eng::Rect* pixels) override { timed([&] { real_->setClipRect(pixels); }); }
    void endFrame() override { timed([&] { real_->endFrame(); }); }
    eng::Size getPixelSize() const override { return real_->getPixelSize(); }
    bool readPixels(eng::Image& out) override { return timed([&] { return real_->readPixels(out); }); }
    unsigned getDrawCalls() const override { return real_->getDrawCalls(); }
    bool beginOffscreen(int width, int height) override {
        return timed([&] { return real_->beginOffscreen(width, height); });
    }
    bool endOffscreen(eng::Image& out) override { return timed([&] { return real_->endOffscreen(out); }); }
    void prepareTexture(eng::Texture2D* texture) override { timed([&] { real_->prepareTexture(texture); }); }

private:
    using Clock = std::chrono::steady_clock;

    template <class Call>
    auto timed(Call call) -> decltype(call()) {
        const auto t0 = Clock::now();
        struct Add {
            Clock::duration& spent;
            Clock::time_point t0;
            ~Add() { spent += Clock::now() - t0; }
        } add{spent_, t0};
        return call();
    }

    eng::RenderDevice* real_;
    Clock::duration spent_{};
};

}  // namespace bench
