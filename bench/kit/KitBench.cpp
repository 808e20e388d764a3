// Prints the kit's main-thread figures (milliseconds; median, p99 and worst):
//   - the three 1 s ticks together, each call doing a full refresh (banner choice, corner
//     pick, the download check) over a full cache of 20 pictures and 20 games;
//   - merging a feed of 100 entries into the list, with the pruning and index rebuild;
//   - every frame of a whole start (launch, logo, title) against the local kit server,
//     while the settings, feed, pictures and content update arrive.
//
//   mirabel_bench_kit [runs]

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/GameManager.h"
#include "game/frame/LayerManager.h"
#include "game/frame/Upgrade.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/KitSettings.h"
#include "game/kit/ZenoAdsControl.h"
#include "game/kit/ZenoBaseManagement.h"
#include "game/kit/ZenoKit.h"
#include "game/kit/ZenoRecommendControl.h"

// POSIX leaves this declaration to the program; it hands the bench's own environment on to the
// server.
extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Gathers durations in milliseconds and sums them up at the end. Printing sorts the samples in
// place, so their order of arrival is lost.
struct Figures {
    std::vector<double> ms;
    void add(Clock::time_point t0) { ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count()); }
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        if (ms.empty()) return;
        // The median is the upper of the two middle samples when their number is even. Of 200
        // samples it takes index 100, and p99 takes index 198.
        std::printf("%-44s median %7.4f  p99 %7.4f  worst %7.4f ms  (%zu)\n", what, ms[ms.size() / 2],
                    ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back(), ms.size());
    }
};

// The offset shifts the ids but not the shown names: feedOf(100, 1) runs from game1 to game100 and
// shares 99 ids with feedOf(100, 0). Picture links point at the local machine.
std::string feedOf(int n, int offset) {
    std::string s = "{\"apps\":[";
    for (int i = 0; i < n; ++i) {
        std::string id = "com.example.game" + std::to_string(i + offset);
        s += (i ? "," : "") + std::string("{\"id\":\"") + id + "\",\"name\":\"Game " + std::to_string(i) +
             "\",\"icon\":\"http://127.0.0.1:1/" + id + ".png\",\"icon346x200\":\"http://127.0.0.1:1/" + id +
             "_r.png\",\"url\":\"market://details?id=" + id + "\"}";
    }
    return s + "]}";
}

// Expects an initialised application and a running scene, which main sets up first. The tick part
// fills both caches before any clock starts.
void tickAndMerge(int runs) {
    auto* ads = ZenoAdsControl::getInstance();
    ads->initAdControl(nullptr, false);
    std::string settings =
        "<S><AdTypes><AdType Name=\"Net\"><Size WH=\"480_80\" AppID=\"a\" SecondaryID=\"u\"/></AdType></AdTypes>"
        "<CultureDescriptors><Culture CultureName=\"default\"><Entry AdType=\"Net\" Probability=\"100\"/></Culture>"
        "</CultureDescriptors></S>";
    int length = static_cast<int>(settings.size());
    ads->parseAdsConfig(settings.c_str(), length);
    for (int i = 0; i < 20; ++i) {
        ZenoAdsAdStorageInfo* info = ZenoAdsAdStorageInfo::create();
        info->setAdImgUrl("http://127.0.0.1:1/p" + std::to_string(i) + ".png");
        info->setLocalFileName("p" + std::to_string(i) + ".png");
        ads->addLocalAdInfo(info);
    }
    auto* rc = ZenoRecommendControl::getInstance();
    rc->initRecommendInfos(AppDelegate::kPackageId);
    rc->mergeFeed(feedOf(20, 0).c_str());
    for (auto& g : rc->getRecomInfos()) g->state = true;  // all ready: the refresh fetches nothing

    Figures tick;
    for (int i = 0; i < runs * 200; ++i) {
        // Set again before every sample, and outside the timed part.
        ads->setRefreshInterval(0);  // every tick refreshes
        auto t0 = Clock::now();
        ZenoBaseManagement::getInstance()->onSecondEvent(1.0f);
        ads->onSecondEvent(1.0f);
        for (int k = 0; k < 61; ++k) rc->onSecondUpdate(0.0f);  // the 61st call refreshes
        tick.add(t0);
    }
    tick.print("1 s kit ticks, refreshing (61 feed ticks)");

    Figures merge;
    for (int i = 0; i < runs * 50; ++i) {
        // A new instance for each sample, so that every merge starts from an empty list rather
        // than from the last feed.
        ZenoRecommendControl::reset();
        auto* fresh = ZenoRecommendControl::getInstance();
        // Built before the clock starts, so that putting the text together is not counted as
        // merging.
        std::string feed = feedOf(100, i);
        auto t0 = Clock::now();
        fresh->mergeFeed(feed.c_str());
        fresh->checkRecomLocalStorageFiles();
        merge.add(t0);
        // No frame runs in this loop, so the pool is emptied by hand, after the sample is taken;
        // otherwise released objects would pile up over the runs.
        eng::AutoreleasePool::getInstance().clear();
    }
    merge.print("feed merge of 100 entries");
}

// Returns the server's process id, or -1 if it could not be started. An id does not prove that the
// server is ready: the caller must still find a port in the file.
pid_t startServer(const std::string& portFile) {
    std::vector<std::string> args = {KIT_SERVER_PATH, "--port-file", portFile, "--lifetime", "120"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the server's standard output out of the printed figures; its error output still shows.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, KIT_SERVER_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    // Waits for the port file for up to 100 times 20 ms, about two seconds.
    for (int i = 0; i < 100 && !fs::exists(portFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return pid;
}

// One start with a fresh writable folder; every frame's main-thread time goes into `frames`.
bool kitStart(const std::string& dataDir, const std::string& origin, Figures& frames, Figures& switchFrames, Figures& launch) {
    // An emptied folder makes each start a first one, with nothing downloaded by the start before.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    if (!origin.empty()) std::ofstream(dataDir + "/kit-servers.conf") << "server = " << origin << "\n";
    eng::FileUtils::reset();
    eng::FileUtils::getInstance()->setWritablePath(dataDir + "/");
    // Comes after the conf file is written and the writable path is set, so that the reload can
    // see this start's server.
    KitSettings::getInstance().reload();
    eng::ApplicationConfig config;
    config.headless = true;
    config.width = 640;
    config.height = 1136;
    eng::Application app(config);
    AppDelegate game;
    if (!app.init()) return false;
    // Only the launch call is timed; app.init above is left out.
    auto t0 = Clock::now();
    if (!game.applicationDidFinishLaunching()) return false;
    launch.add(t0);
    // Eight seconds of game time, paced at 60 frames a second so that answers arrive in between.
    for (int i = 0; i < 60 * 8; ++i) {
        // Serves as both the start of the sample and the base for the pacing below. Index 299 is
        // the 300th step, 300 / 60 = 5 s, so each start gives one switch sample and 479 others.
        auto f0 = Clock::now();
        app.step(1.0f / 60.0f);
        // The logo gives way to the title at 5 s: that frame loads the title's layout and
        // sheets, which is the screen manager's work, reported on its own.
        (i == 299 ? switchFrames : frames).add(f0);
        // The sleep follows the sample and is not counted. A frame that took longer than 16.667 ms
        // is followed by no sleep.
        std::this_thread::sleep_until(f0 + std::chrono::microseconds(16667));
    }
    // The folder was emptied at the top, so a file found here was written during this start.
    bool updated = eng::FileUtils::getInstance()->isFileExist(dataDir + "/download/Promote_Data.json");
    // These single instances live on beyond this function, so they are torn down here for the next
    // start in the same process to begin anew. It happens while app and game still exist.
    ZenoKit::reset();
    Upgrade::destroyInstance();
    eng::HttpClient::destroyInstance();
    GameManager::reset();
    eng::AutoreleasePool::getInstance().clear();
    LayerManager::reset();
    return updated;
}
}  // namespace

int main(int argc, char** argv) {
    // Without an argument there are 3 runs; 0, a negative number or plain text gives 1.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (!std::getenv("MIRABEL_RES_DIR")) setenv("MIRABEL_RES_DIR", MIRABEL_BUILD_RES_DIR, 1);
    // The final 0 keeps a value already in the environment. Both must be set before an application
    // is initialised, since SDL reads its drivers then.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::setLogQuiet(true);
    // The process id keeps two benches running at once out of each other's folders.
    std::string dir = (fs::temp_directory_path() / ("mirabel-bench-kit-" + std::to_string(getpid()))).string();
    fs::create_directories(dir);

    {
        // The block ends this application before kitStart creates its own.
        eng::FileUtils::getInstance()->setWritablePath(dir + "/ticks/");
        eng::ApplicationConfig config;
        config.headless = true;
        eng::Application app(config);
        if (!app.init()) return 1;
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        tickAndMerge(runs);
        ZenoKit::reset();
    }

    std::string portFile = dir + "/port";
    pid_t server = startServer(portFile);
    std::string port;
    // If the file is missing or empty, port stays empty and the test below catches it.
    std::ifstream(portFile) >> port;
    if (server <= 0 || port.empty()) {
        std::fprintf(stderr, "kit-server did not start\n");
        return 1;
    }
    Figures frames, launch, quietFrames, quietLaunch, switches, quietSwitches;
    int updates = 0;
    for (int i = 0; i < runs; ++i) {
        kitStart(dir + "/quiet", "", quietFrames, quietSwitches, quietLaunch);
        // Starts with and without a server alternate, so a slow spell of the machine touches both
        // sets. The bool counts as 0 or 1, and only starts with the server add to updates.
        updates += kitStart(dir + "/start", "http://127.0.0.1:" + port, frames, switches, launch);
    }
    quietFrames.print("frames of a start without kit servers");
    quietSwitches.print("  its logo-to-title frame");
    kill(server, SIGTERM);
    // Collects the ended server, so that no dead process is left behind.
    waitpid(server, nullptr, 0);
    launch.print("launch call (kit start included)");
    frames.print("frames of a kit start against kit-server");
    switches.print("  its logo-to-title frame");
    std::printf("content updates installed: %d of %d starts\n", updates, runs);
    fs::remove_all(dir);
    return 0;
}
