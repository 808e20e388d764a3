// How far the resident size grows while the kit's pictures change on one screen: the game
// runs headless on the title for 30 game-minutes against a loopback kit server (started
// here, on 127.0.0.1) while the house banner rotates every 10 s and the promotion feed
// changes every promoted game's pictures every 60 s; the corner view and the banner show.
//
//   mirabel_bench_kit_pictures [--minutes M] [--side PIXELS] [--budget GROWTH_MB]
//
// --side is the width and height of every picture served (default 480 x 80 banners and
// 346 x 200 feed pictures; 2048 makes every one 2048 x 2048). Growth is the resident size at
// the end minus the size after the first two game-minutes (the warm-up), each taken after
// handing freed pages back. With --budget the exit status is 1 when growth is over it.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../../tests/support/TestHttpServer.h"
#include "../common/HeldMemory.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameTeardown.h"
#include "game/host/DesktopHost.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/ZenoAdsControl.h"
#include "game/kit/ZenoDownloader.h"
#include "game/kit/ZenoNetwork.h"
#include "game/kit/ZenoRecommendControl.h"

namespace fs = std::filesystem;

namespace {
using bench::mb;
using Sample = bench::Held;

Sample sampleNow() { return Sample::now(); }

void printSample(const char* when, const Sample& s) {
    std::printf("  %s: RSS %.1f MB, live heap %.2f MB, %zu objects, %zu textures (%.1f MB of pixels)\n", when,
                mb(s.rssKb), double(s.heapBytes) / 1048576.0, s.refs, s.textures, double(s.textureBytes) / 1048576.0);
}

std::string pngOf(int w, int h, const fs::path& scratch, uint8_t shade) {
    eng::Image image;
    image.initWithRGBA(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, shade));
    image.saveToPNG(scratch.string());
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr int kGames = 20;

struct Server {
    testsupport::TestHttpServer http;
    std::string banner, tri, rect;

    // Each name is a new URL (so a new cache file); the bytes may repeat.
    std::string picture(const std::string& name, const std::string& bytes) {
        http.ok("/" + name + ".png", bytes, "image/png");
        return http.url("/" + name + ".png");
    }
    std::string feed(int version) {
        std::string s = "{\"apps\":[";
        for (int i = 0; i < kGames; ++i) {
            std::string id = "com.example.game" + std::to_string(i), v = std::to_string(version);
            s += std::string(i ? "," : "") + "{\"id\":\"" + id + "\",\"name\":\"G\",\"icon\":\"" +
                 picture("t" + std::to_string(i) + "v" + v, tri) + "\",\"icon346x200\":\"" +
                 picture("r" + std::to_string(i) + "v" + v, rect) + "\",\"url\":\"market://details?id=" + id + "\"}";
        }
        return s + "]}";
    }
};

bool kitBusy() {
    return ZenoDownloader::pendingCount() || ZenoNetwork::pendingCount() || !KitPictureLoader::getInstance().isIdle();
}
}  // namespace

int main(int argc, char** argv) {
    int minutes = 30, side = 0;
    double budget = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--minutes" && i + 1 < argc) minutes = std::max(3, std::atoi(argv[++i]));
        else if (a == "--side" && i + 1 < argc) side = std::atoi(argv[++i]);
        else if (a == "--budget" && i + 1 < argc) budget = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: mirabel_bench_kit_pictures [--minutes M] [--side PIXELS] [--budget GROWTH_MB]\n");
            return 2;
        }
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("MIRABEL_RES_DIR", MIRABEL_BUILD_RES_DIR, 0);
    eng::setLogQuiet(true);
    const fs::path work = fs::temp_directory_path() / ("mirabel-bench-kit-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "data");

    Server server;
    server.banner = pngOf(side ? side : 480, side ? side : 80, work / "b.png", 90);
    server.tri = pngOf(side ? side : 120, side ? side : 120, work / "t.png", 150);
    server.rect = pngOf(side ? side : 346, side ? side : 200, work / "r.png", 210);
    server.http.ok(ZenoRecommendControl::kFeedPath, server.feed(0));
    ::setenv("MIRABEL_KIT_SERVER", server.http.url("").c_str(), 1);

    eng::FileUtils::getInstance()->setWritablePath((work / "data").string() + "/");
    Sample warm, end;
    size_t kitTextures = 0, maxKitTextures = 0, filesLeft = 0;
    {
        eng::ApplicationConfig config;
        config.headless = true;
        eng::Application app(config);
        AppDelegate game;
        DesktopHost::Options host;
        host.drawOverlays = false;
        host.openLinks = false;
        DesktopHost::getInstance().install(host);
        if (!app.init() || !game.applicationDidFinishLaunching()) {
            std::fprintf(stderr, "the game did not start\n");
            return 1;
        }
        for (int i = 0; i < 6 * 60; ++i) app.step(1.0f / 60.0f);  // logo -> title
        eng::Node* scene = eng::Director::getInstance()->getRunningScene();
        ZenoAdsControl* ads = ZenoAdsControl::getInstance();
        ads->setBannerViewParent(scene);
        ads->setBannerViewPosMode(2);
        ads->setBannerViewVisible(true);
        ZenoRecommendControl::getInstance()->showTriRecommend(scene, 999);

        int banner = 0, feed = 0;
        const int frames = minutes * 60 * 60;
        for (int f = 0; f < frames; ++f) {
            if (f % (10 * 60) == 0) {
                std::string url = server.picture("banner" + std::to_string(banner++), server.banner);
                ads->parseZenoAdInfo(kZenoAdsBanner, ("<r><clickurl>http://h/c</clickurl><imageurl>" + url + "</imageurl></r>").c_str());
            }
            if (f % (60 * 60) == 30 * 60) ZenoRecommendControl::getInstance()->parseRecomdInfo(server.feed(++feed).c_str());
            // The network and the decoder work in real time: while they do, let them finish.
            for (int spin = 0; spin < 400 && kitBusy(); ++spin) {
                eng::HttpClient::getInstance()->waitForResults(0.002);
                KitPictureLoader::getInstance().waitIdle(0.002);
                app.step(0);
            }
            app.step(1.0f / 60.0f);
            if (f % 600 == 0) maxKitTextures = std::max(maxKitTextures, KitPictureLoader::cachedPictureCount());
            // The title's own pictures decode in the background in real time: the warm-up ends
            // once they are in, so that what grows after it is the kit's.
            if (f == 2 * 60 * 60) {
                for (int spin = 0; spin < 5000 && eng::TextureCache::getInstance()->getPendingPreloadCount() > 0; ++spin) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    app.step(0);
                }
                warm = sampleNow();
            }
        }
        end = sampleNow();
        kitTextures = KitPictureLoader::cachedPictureCount();
        for (const auto& e : fs::directory_iterator(work / "data"))
            filesLeft += e.path().extension() == ".png";
        std::printf("kit pictures on the title, %d game-minutes, %s pictures: %d banners, %d feed refreshes of %d games\n",
                    minutes, side ? (std::to_string(side) + " x " + std::to_string(side)).c_str() : "sample-sized", banner,
                    feed, kGames);
        DesktopHost::getInstance().uninstall();
    }
    tearDownGame();
    fs::remove_all(work);
    const double growth = mb(end.rssKb - warm.rssKb);
    printSample("after the warm-up", warm);
    printSample("at the end", end);
    std::printf("  RSS growth %.2f MB, live heap growth %.2f MB\n", growth,
                (double(end.heapBytes) - double(warm.heapBytes)) / 1048576.0);
    std::printf("  kit pictures in the texture cache: %zu at the end, at most %zu; picture files left: %zu\n",
                kitTextures, maxKitTextures, filesLeft);
    if (budget <= 0) return 0;
    std::printf("budget: growth <= %.1f MB: %s\n", budget, growth <= budget ? "met" : "NOT met");
    return growth <= budget ? 0 : 1;
}
