// Prints: process start to the logo's first drawn frame, and the title screen's steady frame
// (update + draw) with the part that is the engine's own CPU work (update, traversal and
// vertex output, with a device that draws nothing).
//
//   mirabel_bench_title [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/SdlRenderDevice.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"
#include "game/app/AppDelegate.h"

// Times the game from outside, then from inside. Child processes are spawned one after another,
// and each reports the clock reading of its first frame through a pipe; a failed start yields -1
// and stays out of the medians. The game then runs headless in this process, is stepped past the
// logo, and has 300 frames timed with the real device and 300 with one that only counts draw
// calls. Both halves share one data folder.
extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

// Sorts its own copy, so the caller's order stays. An even count gives the upper middle value, not
// the mean: {1, 2, 3, 4} gives 3. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long long monotonicNs() {
    timespec now{};
    // Parent and child read the same monotonic clock, so a reading printed by the child can be
    // compared with one taken here.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct StartRun {
    double toFirstFrame = -1;  // spawn to the first drawn frame
    double exitAfterFrame = -1;  // that frame to the process being reaped
};

// One start of the game that draws one frame and exits.
StartRun startToFirstFrame(const std::string& dataDir) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    std::string game = MIRABEL_GAME_PATH;
    std::vector<std::string> args = {game, "--first-frame-time", "--no-host-overlays", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    long long start = monotonicNs();
    int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    if (rc != 0) {
        close(pipeFd[0]);
        return {};
    }
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long reaped = monotonicNs();
    long long at = 0;
    if (std::sscanf(out.c_str(), "first-frame-monotonic-ns %lld", &at) != 1) return {};
    return {(at - start) / 1e6, (reaped - at) / 1e6};
}

// Counts what the engine hands over and draws nothing.
class NullDevice : public eng::RenderDevice {
public:
    void beginFrame(const eng::Color4B&) override {}
    void drawTriangles(eng::Texture2D*, const eng::Vertex*, int, const int*, int, eng::BlendMode) override { ++calls_; }
    void setClipRect(const eng::Rect*) override {}
    void endFrame() override {}
    // The same size as the config in main, so code that asks the device for it gets the same
    // answer in both timed loops.
    eng::Size getPixelSize() const override { return {640, 1136}; }
    bool readPixels(eng::Image&) override { return false; }
    unsigned getDrawCalls() const override { return calls_; }

private:
    unsigned calls_ = 0;
};
}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("MIRABEL_RES_DIR", MIRABEL_BUILD_RES_DIR, 0);
    char dirTemplate[] = "/tmp/mirabel-bench-XXXXXX";
    std::string dataDir = mkdtemp(dirTemplate) ? dirTemplate : "/tmp";

    std::vector<double> starts, exits, firstStarts;
    startToFirstFrame(dataDir);  // warm the file cache
    for (int i = 0; i < runs; ++i) {
        StartRun run = startToFirstFrame(dataDir);
        if (run.toFirstFrame < 0) continue;
        starts.push_back(run.toFirstFrame);
        exits.push_back(run.exitAfterFrame);
    }
    // A first launch: every run gets a data folder of its own, so the first-run writes happen.
    for (int i = 0; i < runs; ++i) {
        char freshTemplate[] = "/tmp/mirabel-bench-first-XXXXXX";
        if (!mkdtemp(freshTemplate)) break;
        StartRun run = startToFirstFrame(freshTemplate);
        if (run.toFirstFrame >= 0) firstStarts.push_back(run.toFirstFrame);
        std::filesystem::remove_all(freshTemplate);
    }

    eng::FileUtils::getInstance()->setWritablePath(dataDir + "/");
    eng::ApplicationConfig config;
    config.headless = true;
    config.width = 640;
    config.height = 1136;
    eng::Application app(config);
    AppDelegate game;
    if (!app.init() || !game.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    const float dt = 1.0f / 60.0f;
    // Logo (5 s), then the title's fly-in; the steady title keeps its idle animations.
    for (int i = 0; i < 60 * 8; ++i) app.step(dt);

    auto* director = eng::Director::getInstance();
    std::vector<double> frames, engineCpu, scaledEveryFrame;
    auto* sdl = dynamic_cast<eng::SdlRenderDevice*>(director->getRenderDevice());
    // Blocks of 30 frames alternate: pictures from their copies at the drawn size (as the
    // game draws), and every scaled picture drawn scaled in every frame (as before the copies).
    for (int i = 0; i < 600; ++i) {
        const bool copies = (i / 30) % 2 == 0;
        if (sdl) sdl->setScaledCopies(copies);
        auto t0 = Clock::now();
        director->getScheduler()->update(dt);
        director->drawScene();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        // The first frames of a block switch over (the copies are made again).
        if (i % 30 >= 3) (copies ? frames : scaledEveryFrame).push_back(ms);
    }
    if (sdl) sdl->setScaledCopies(true);
    eng::RenderDevice* real = director->getRenderDevice();
    NullDevice null;
    director->setRenderDevice(&null);
    for (int i = 0; i < 300; ++i) {
        auto t0 = Clock::now();
        director->getScheduler()->update(dt);
        director->drawScene();
        engineCpu.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    unsigned callsPerFrame = null.getDrawCalls() / 300;
    director->setRenderDevice(real);

    std::printf("title benchmark (headless, software renderer, 640x1136)\n");
    std::printf("  start to first logo frame   median %7.1f ms over %zu runs   (goal <= 150 ms)\n", median(starts),
                starts.size());
    std::printf("  first launch (fresh folder) median %7.1f ms over %zu runs   (goal: reused + 10 ms)\n",
                median(firstStarts), firstStarts.size());
    std::printf("  last frame to process exit  median %7.1f ms                 (goal <= 5 ms)\n", median(exits));
    std::printf("  title steady frame          median %7.2f ms                 (goal <= 16.7 ms)\n", median(frames));
    std::printf("  ... pictures drawn scaled   median %7.2f ms                 (every frame, no copies)\n",
                median(scaledEveryFrame));
    std::printf("  engine CPU in that frame    median %7.3f ms                 (goal <= 1 ms)\n", median(engineCpu));
    std::printf("  draw calls per title frame  %u\n", callsPerFrame);
    return 0;
}
