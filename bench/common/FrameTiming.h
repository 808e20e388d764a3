#pragma once

// What the per-screen benchmarks share: timing one frame as the game runs it (scheduler, then
// drawing), the median / p95 / worst of a run, and a device that draws nothing so the
// engine's own work can be timed apart from the renderer's.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"

namespace bench {

using Clock = std::chrono::steady_clock;
inline constexpr float kDt = 1.0f / 60.0f;

struct Figures {
    double median = 0, p95 = 0, worst = 0;
};

inline Figures figures(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)], v.back()};
}

inline double since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

inline double timeFrame() {
    auto* director = eng::Director::getInstance();
    auto t0 = Clock::now();
    director->getScheduler()->update(kDt);
    director->drawScene();
    return since(t0);
}

inline std::vector<double> timeFrames(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(timeFrame());
    return out;
}

// Counts what the engine hands over and draws nothing.
class NullDevice : public eng::RenderDevice {
public:
    void beginFrame(const eng::Color4B&) override {}
    void drawTriangles(eng::Texture2D*, const eng::Vertex*, int, const int*, int, eng::BlendMode) override {}
    void setClipRect(const eng::Rect*) override {}
    void endFrame() override {}
    eng::Size getPixelSize() const override { return {640, 1136}; }
    bool readPixels(eng::Image&) override { return false; }
    unsigned getDrawCalls() const override { return 0; }
};

inline void print(const char* what, const Figures& f) {
    std::printf("  %-34s median %6.2f ms  p95 %6.2f ms  worst %6.2f ms\n", what, f.median, f.p95, f.worst);
}

}  // namespace bench
