#pragma once

// A render device that hands every call on to the real one and adds up the main thread's CPU
// time spent in it, so that one drawn frame splits into the renderer's part (texture uploads,
// pixels, present) and the rest: the engine's own CPU (update, decoding on the main thread,
// traversal, vertex output), the share a device that draws nothing leaves. CPU time rather
// than the clock on the wall, so that the time the thread waits for a core on a busy machine
// counts in neither part.

#include <time.h>

#include "engine/scene/Renderer.h"

namespace bench {

class TimedDevice : public eng::RenderDevice {
public:
    explicit TimedDevice(eng::RenderDevice* real) : real_(real) {}
    // The device a new target brought (a resized headless frame).
    void setReal(eng::RenderDevice* real) { real_ = real; }
    eng::RenderDevice* real() const { return real_; }

    // CPU milliseconds of this thread spent in the real device since the last call.
    double takeMs() {
        const double ms = spentMs_;
        spentMs_ = 0;
        return ms;
    }

    // CPU milliseconds this thread has used.
    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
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
    template <class Call>
    auto timed(Call call) -> decltype(call()) {
        struct Add {
            double& spent;
            double t0;
            ~Add() { spent += threadCpuMs() - t0; }
        } add{spentMs_, threadCpuMs()};
        return call();
    }

    eng::RenderDevice* real_;
    double spentMs_ = 0;
};

}  // namespace bench
