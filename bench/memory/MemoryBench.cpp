// What the game holds in memory: the peak resident size (VmHWM) of headless play-throughs,
// and how far the resident size grows when the game is launched, played and torn down to
// nothing again and again in one process (what a leak or an ever-growing cache shows as).
//
//   mirabel_bench_memory [--runs N] [--budget PEAK_MB GROWTH_MB] SCRIPT...
//
// One play-through runs every SCRIPT in turn, each in its own launch with a fresh data
// folder and the options of its "# options:" line, as tests/e2e/run.sh does. The peak is
// that of the first play-through, which also warms what a process sets up once (the SDL
// video driver, the font library, the allocator's arenas); N more follow (default 10).
// Growth is judged on what the game still holds after the last one's teardown against the
// first's: the allocator's live bytes, the live reference-counted objects (nodes, actions,
// listeners, textures) and the cached textures. The resident size is printed beside them but
// not judged: the allocator's page reuse makes it swing by megabytes between identical runs.
// With --budget the exit status is 1 when the peak or the live-byte growth is over its
// budget, or when the game holds more objects or textures after teardown than after the first.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/HeldMemory.h"
#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameTeardown.h"
#include "game/script/GameScriptCommands.h"
#include "game/host/CommandLine.h"
#include "game/host/DesktopHost.h"
#include "game/services/LaunchOptions.h"

namespace fs = std::filesystem;

namespace {

using bench::Held;
using bench::mb;
using bench::statusKb;

// What the texture cache held at the frame with the largest resident size seen so far.
struct PeakSample {
    long rssKb = 0;
    size_t textures = 0, textureBytes = 0;
    std::string script;

    void take(const std::string& name) {
        const long rss = statusKb("VmRSS");
        if (rss <= rssKb) return;
        auto* cache = eng::TextureCache::getInstance();
        *this = {rss, cache->getTextureCount(), cache->getTextureBytes(), name};
    }
};
PeakSample gPeak;

// The words after a header line such as "# options:" in the script, if it has one.
std::vector<std::string> headerWords(const std::string& script, const std::string& tag) {
    std::ifstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, tag.size(), tag) != 0) continue;
        std::istringstream words(line.substr(tag.size()));
        std::vector<std::string> out;
        for (std::string w; words >> w;) out.push_back(w);
        return out;
    }
    return {};
}

// One launch of the game playing the script headless, torn down to nothing at the end.
bool playOnce(const std::string& script, const fs::path& work) {
    fs::remove_all(work);
    fs::create_directories(work / "out");
    fs::create_directories(work / "data");
    // The other apps the device has ("# installed-apps:"), as tests/e2e/run.sh gives them.
    {
        std::ofstream apps;
        for (const std::string& app : headerWords(script, "# installed-apps:")) {
            if (!apps.is_open()) apps.open(work / "data" / "installed-apps.txt");
            apps << app << '\n';
        }
    }
    // Photos saved to the gallery land in the run's own folder, not the user's pictures.
    ::setenv("XDG_PICTURES_DIR", (work / "pictures").c_str(), 1);
    std::vector<std::string> args = {"--headless", "--no-host-overlays", "--script", script,
                                     "--out",      (work / "out").string(), "--data-dir", (work / "data").string()};
    for (std::string& o : headerWords(script, "# options:")) args.push_back(std::move(o));
    CommandLine cmd;
    if (CommandLine::parse(args, cmd).outcome != CommandLine::Outcome::Run) {
        std::fprintf(stderr, "%s: bad options line\n", script.c_str());
        return false;
    }
    eng::FileUtils::getInstance()->setWritablePath((work / "data").string() + "/");
    launchOptions() = cmd.launch;
    eng::Device::setLanguageOverride(cmd.lang);
    bool ok = false;
    {
        eng::Application app(cmd.app);
        AppDelegate game;
        DesktopHost::Options host;
        host.drawOverlays = false;
        host.openLinks = false;
        DesktopHost::getInstance().install(host);
        if (app.init()) {
            eng::ScriptRunner runner;
            runner.setOutputFolder(cmd.out);
            const std::string name = fs::path(script).stem().string();
            unsigned long frames = 0;
            runner.setFrameStepper([&app, &name, &frames](float dt) {
                app.waitForCaptures();
                app.step(dt);
                // Reading /proc costs about as much as a headless frame: every 10th will do.
                if (++frames % 10 == 0) gPeak.take(name);
            });
            registerGameScriptCommands(runner);
            ok = game.applicationDidFinishLaunching() && runner.runFile(fs::absolute(script).string());
            if (!ok) std::fprintf(stderr, "%s: %s\n", script.c_str(), runner.getError().c_str());
            app.waitForCaptures();
        }
        DesktopHost::getInstance().uninstall();
    }
    tearDownGame();
    eng::Device::setLanguageOverride("");
    fs::remove_all(work);
    return ok;
}

struct Options {
    int runs = 10;
    double peakBudget = 0, growthBudget = 0;
    std::vector<std::string> scripts;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            o.runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--budget" && i + 2 < argc) {
            o.peakBudget = std::atof(argv[++i]);
            o.growthBudget = std::atof(argv[++i]);
        } else {
            o.scripts.push_back(fs::absolute(a).string());
        }
    }
    return !o.scripts.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: mirabel_bench_memory [--runs N] [--budget PEAK_MB GROWTH_MB] SCRIPT...\n");
        return 2;
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("MIRABEL_RES_DIR", MIRABEL_BUILD_RES_DIR, 0);
    eng::setLogQuiet(true);
    // As the game's own headless runs: a preload lands a fixed number of frames after it was
    // asked for, so what the scripts expect (the gold a run earns) never hangs on thread timing.
    eng::TextureCache::setPreloadSettleFrames(6);
    const fs::path work = fs::temp_directory_path() / ("mirabel-bench-memory-" + std::to_string(::getpid()));

    std::printf("memory of %zu script(s) played headless, 1 + %d play-throughs in one process\n", o.scripts.size(),
                o.runs);
    std::printf("  before the first launch: RSS %.1f MB\n", mb(statusKb("VmRSS")));
    long firstPeak = 0;
    Held first, last;
    for (int run = 0; run <= o.runs; ++run) {
        for (const std::string& script : o.scripts)
            if (!playOnce(script, work)) return 1;
        last = Held::now();
        if (run == 0) {
            firstPeak = statusKb("VmHWM");
            first = last;
        }
        std::printf("  play-through %2d: after teardown RSS %.1f MB, live heap %.2f MB, %zu objects, %zu textures\n",
                    run, mb(last.rssKb), double(last.heapBytes) / 1048576.0, last.refs, last.textures);
    }
    const double peak = mb(firstPeak);
    const double growth = (double(last.heapBytes) - double(first.heapBytes)) / 1048576.0;
    std::printf("peak RSS (VmHWM) of one play-through: %.1f MB\n", peak);
    std::printf("  the largest frame (%s, RSS %.1f MB): %zu textures cached, %.1f MB of pixels\n",
                gPeak.script.c_str(), mb(gPeak.rssKb), gPeak.textures, double(gPeak.textureBytes) / 1048576.0);
    std::printf("growth over %d play-throughs: live heap %+.2f MB, objects %+ld, textures %+ld (RSS %+.2f MB)\n",
                o.runs, growth, long(last.refs) - long(first.refs), long(last.textures) - long(first.textures),
                mb(last.rssKb - first.rssKb));
    if (o.peakBudget <= 0) return 0;
    const bool ok = peak <= o.peakBudget && growth <= o.growthBudget && last.refs <= first.refs &&
                    last.textures <= first.textures;
    std::printf("budgets: peak <= %.0f MB, live heap growth <= %.2f MB, no more objects or textures: %s\n",
                o.peakBudget, o.growthBudget, ok ? "met" : "NOT met");
    return ok ? 0 : 1;
}
