// Prints one table of every screen of the game at its busiest: for each row the median, p95
// and worst frame (update + draw, headless, software renderer, 640x1136), the engine's own
// CPU in that frame (a device that draws nothing), and whether the row is within budget.
// Prints figures; never a test.
//
//   mirabel_bench_frames [frames a row] [part of a screen's name]
//
// A screen that lands adds its rows to the table of its area (MenuRows.cpp and beside it).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <string>
#include <vector>

#include "bench/common/BenchGame.h"
#include "bench/common/FrameTiming.h"
#include "bench/common/MachineLoad.h"
#include "bench/frames/FrameRow.h"
#include "bench/frames/Rig.h"
#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/AppDelegate.h"
#include "game/services/TRUserData.h"

namespace {

constexpr double kMedianBudget = 16.7, kP95Budget = 20.0, kEngineBudget = 1.0;

struct Measured {
    bench::Figures frame, engine;
    bool reached = false;
};

// Frames of the row, each showing entered afresh for a passing moment; `timed` is one frame.
template <class Timed>
bool collect(eng::Application& app, const frames::Row& row, int count, Timed timed, std::vector<double>& out) {
    while (static_cast<int>(out.size()) < count) {
        if (!row.enter(app)) return false;
        int n = row.window > 0 ? std::min(row.window, count - static_cast<int>(out.size())) : count;
        for (int i = 0; i < n; ++i) {
            if (row.busy) row.busy(i);
            out.push_back(timed());
        }
        if (row.leave) row.leave(app);
    }
    return true;
}

Measured measure(eng::Application& app, const frames::Row& row, int count) {
    Measured m;
    std::vector<double> drawn, engine;
    // The frame as the game runs it: preloads adopted, drawn, the pool emptied.
    auto real = [&app] {
        auto t0 = bench::Clock::now();
        app.step(bench::kDt);
        return bench::since(t0);
    };
    if (!collect(app, row, count, real, drawn)) return m;
    auto* director = eng::Director::getInstance();
    eng::RenderDevice* device = director->getRenderDevice();
    bench::NullDevice null;
    director->setRenderDevice(&null);
    auto cpu = [] {
        double ms = bench::timeFrame();
        eng::AutoreleasePool::getInstance().clear();
        return ms;
    };
    bool reached = collect(app, row, count, cpu, engine);
    director->setRenderDevice(device);
    m.frame = bench::figures(drawn);
    m.engine = bench::figures(engine);
    m.reached = reached;
    return m;
}

using bench::coresAllowed;
using bench::loadAverage;

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 240;
    const char* filter = argc > 2 ? argv[2] : "";
    const std::string dataDir = bench::useFreshDataFolder("mirabel-bench-frames");
    eng::Application app(bench::headlessConfig(true));
    AppDelegate game;
    if (!bench::launch(app, game)) return 1;
    // Rated already, so the invitation never covers a row it does not belong to.
    TRUserData::setRateUsStutas(TRUserData::kRateUs, true);
    frames::step(app, 1.0f);

    std::vector<frames::Row> rows;
    for (auto part : {frames::menuRows, frames::treatmentRows, frames::resultRows, frames::arcadeRows, frames::kitRows})
        for (frames::Row& row : part())
            if (std::strstr(row.screen, filter)) rows.push_back(std::move(row));

    std::printf("frame table: headless, software renderer, 640x1136, %d frames a row, %d cores allowed, load %s\n", count,
                coresAllowed(), loadAverage().c_str());
    std::printf("budgets: median <= %.1f ms, p95 <= %.0f ms, engine CPU (median) <= %.0f ms\n\n", kMedianBudget,
                kP95Budget, kEngineBudget);
    std::printf("| %-24s | %-34s | median ms | p95 ms | worst ms | engine CPU ms | within budget |\n", "screen", "state");
    std::printf("|%s|%s|-----------|--------|----------|---------------|---------------|\n",
                std::string(26, '-').c_str(), std::string(36, '-').c_str());
    int over = 0;
    for (const frames::Row& row : rows) {
        Measured m = measure(app, row, count);
        if (!m.reached) {
            ++over;
            std::printf("| %-24s | %-34s | %9s | %6s | %8s | %13s | %-13s |\n", row.screen, row.state, "-", "-", "-", "-",
                        "NOT REACHED");
            std::fflush(stdout);
            continue;
        }
        bool ok = m.frame.median <= kMedianBudget && m.frame.p95 <= kP95Budget && m.engine.median <= kEngineBudget;
        over += ok ? 0 : 1;
        std::printf("| %-24s | %-34s | %9.2f | %6.2f | %8.2f | %13.3f | %-13s |\n", row.screen, row.state,
                    m.frame.median, m.frame.p95, m.frame.worst, m.engine.median, ok ? "yes" : "NO");
        std::fflush(stdout);
    }
    std::printf("\n%zu rows, %d over budget or not reached\n", rows.size(), over);
    return 0;
}
