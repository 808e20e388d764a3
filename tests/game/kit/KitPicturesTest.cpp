// The kit's downloaded pictures: what stays decoded, how they are drawn, which files stay on
// disk, hostile numbers in the ad settings, and many downloads at once (also run under
// ThreadSanitizer: the `tsan` preset).
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/kit/KitFixture.h"
#include "game/kit/KitPictureFolder.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/KitPictures.h"
#include "game/kit/ZenoAdsControl.h"
#include "game/kit/ZenoAdsFullScreenView.h"
#include "game/kit/ZenoAdsView.h"
#include "game/kit/ZenoCrypto.h"
#include "game/kit/ZenoRecommendControl.h"
#include "game/kit/ZenoRecommendView.h"
#include "support/TestHttpServer.h"

namespace {
namespace fs = std::filesystem;

std::string game(const std::string& id, const std::string& icon, const std::string& rect) {
    return "{\"id\":\"" + id + "\",\"name\":\"" + id + "\",\"icon\":\"" + icon + "\",\"icon346x200\":\"" + rect +
           "\",\"url\":\"market://details?id=" + id + "\"}";
}

class KitPicturesTest : public KitSceneFixture {
protected:
    void SetUp() override {
        KitSceneFixture::SetUp();
        setenv("MIRABEL_KIT_SERVER", server.url("").c_str(), 1);
        KitSettings::getInstance().reload();
        png_ = pngBytes(16, 16, dataPath("scratch.png"));
    }
    ZenoAdsControl* ads() { return ZenoAdsControl::getInstance(); }
    ZenoRecommendControl* rc() { return ZenoRecommendControl::getInstance(); }
    bool settle(std::function<bool()> done, double seconds = 10.0) {
        return pumpUntil([&] {
            KitPictureLoader::getInstance().waitIdle(0.01);
            return done();
        }, seconds);
    }
    // A picture at /<name>.png, as a URL.
    std::string serve(const std::string& name, const std::string& bytes = "") {
        server.ok("/" + name + ".png", bytes.empty() ? png_ : bytes, "image/png");
        return server.url("/" + name + ".png");
    }
    // The banner is handed the house ad whose picture is `url`, and shows it at the next tick.
    bool showBanner(const std::string& url) {
        ads()->parseZenoAdInfo(kZenoAdsBanner, ("<r><clickurl>http://h/c</clickurl><imageurl>" + url + "</imageurl></r>").c_str());
        std::string file = ZenoCrypto::cacheFileNameForUrl(url);
        return settle([&] {
            ads()->onSecondEvent(1.0f);
            return ads()->getBannerView()->getCurAdImg() == file && ads()->getBannerView()->getPicture();
        });
    }
    std::string feedOf(int games, const std::string& tag) {
        std::string s = "{\"apps\":[";
        for (int i = 0; i < games; ++i)
            s += (i ? "," : "") + game("g" + std::to_string(i), serve(tag + "t" + std::to_string(i)), serve(tag + "r" + std::to_string(i)));
        return s + "]}";
    }
    bool allReady() {
        for (auto& g : rc()->getRecomInfos())
            if (!g->state) return false;
        return !rc()->getRecomInfos().empty();
    }
    void useHouseBanner() {
        ads()->initAdControl(nullptr, false);
        ads()->setBannerViewParent(nullptr);
        ads()->setBannerViewVisible(true);
        ads()->setBannerViewPosMode(kZenoAdsPosBottomCenter);
    }

    testsupport::TestHttpServer server;
    std::string png_;
};

// Rotating banners and refreshed feeds on one screen: each picture that is replaced leaves
// the texture cache, so what it holds stays the pictures on screen.
TEST_F(KitPicturesTest, ReplacedPicturesLeaveTheTextureCache) {
    useHouseBanner();
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(showBanner(serve("banner" + std::to_string(i)))) << i;
        EXPECT_EQ(KitPictureLoader::cachedPictureCount(), 1u) << i;
    }

    // Ten feed games fetched: only the check of their pictures is kept; the corner view
    // shows the first ready game.
    server.ok(ZenoRecommendControl::kFeedPath, feedOf(10, "a"));
    rc()->initRecommendInfos("me");
    ASSERT_TRUE(settle([&] {
        rc()->onHandleDownloadFiles();
        rc()->getCornerView()->onRecomLayerUpdate(1.0f);
        return allReady() && rc()->getCornerView()->isShowingTriRecom();
    }));
    EXPECT_EQ(KitPictureLoader::cachedPictureCount(), 2u);

    // The corner view changes its game again and again: one corner picture at a time.
    rc()->showTriRecommend(eng::Director::getInstance()->getRunningScene(), 999);
    ZenoRecommendView* corner = rc()->getCornerView();
    std::string shown;
    for (int i = 0; i < 10; ++i) {
        auto& g = rc()->getRecomInfos()[size_t(i)];
        corner->refreshRecommendLayer(g->recom_url, g->tri_img_file);
        ASSERT_TRUE(settle([&] {
            corner->onRecomLayerUpdate(1.0f);
            return corner->isShowingTriRecom() && !corner->getNeedRefresh();
        })) << i;
        EXPECT_EQ(KitPictureLoader::cachedPictureCount(), 2u) << i;
    }

    // A full-screen ad takes its picture with it when it goes.
    std::string full = serve("full", pngBytes(480, 800, dataPath("scratch-full.png")));
    server.ok("/house", "<r><clickurl>http://h/c</clickurl><imageurl>" + full + "</imageurl></r>");
    ads()->parseAdsConfig(("<S><AdTypes><AdType Name=\"ZenoAd\" Server=\"" + server.url("/house?a=k") +
                           "\"><Sz WH=\"360_180\" Width=\"480\" Height=\"800\"/></AdType></AdTypes></S>").c_str(), 0);
    ads()->prepareFullScreenAd();
    ASSERT_TRUE(settle([&] { return ads()->getIsFullScreenAdReady(); }));
    ads()->showFullScreenAd(nullptr);
    auto* scene = eng::Director::getInstance()->getRunningScene();
    auto fullViewShows = [&] {
        for (auto* c : scene->getChildren())
            if (dynamic_cast<ZenoAdsFullScreenView*>(c)) return true;
        return false;
    };
    ASSERT_TRUE(settle(fullViewShows));
    wait(5.5f);
    ASSERT_FALSE(fullViewShows());
    settle([] { return KitPictureLoader::getInstance().isIdle(); });
    EXPECT_EQ(KitPictureLoader::cachedPictureCount(), 2u);
}

// A banner is drawn inside its 480 x 80 slot and takes touches only there; a full-screen
// picture fits the screen whatever its size.
TEST_F(KitPicturesTest, PicturesAreDrawnInsideTheirSlot) {
    struct Row { int w, h; float bannerScale, fullScale; };
    const Row rows[] = {
        {480, 80, 1.0f, 640.0f / 480.0f},      {240, 40, 1.0f, 640.0f / 240.0f},
        {2048, 2048, 80.0f / 2048.0f, 640.0f / 2048.0f}, {960, 80, 0.5f, 640.0f / 960.0f},
        {480, 800, 0.1f, 640.0f / 480.0f},     {2048, 1000, 80.0f / 1000.0f, 640.0f / 2048.0f},
    };
    useHouseBanner();
    std::vector<std::string> opened;
    eng::Device::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        std::string name = "b" + std::to_string(r.w) + "x" + std::to_string(r.h);
        ASSERT_TRUE(showBanner(serve(name, pngBytes(r.w, r.h, dataPath(name + ".scratch")))));
        ZenoAdsView* view = ads()->getBannerView();
        EXPECT_FLOAT_EQ(view->getPicture()->getScale(), r.bannerScale);
        eng::Size drawn = view->getBannerAdSize();
        EXPECT_LE(drawn.width, ZenoAdsView::kSlotWidth + 0.01f);
        EXPECT_LE(drawn.height, ZenoAdsView::kSlotHeight + 0.01f);
        // Bottom centre: the picture's box sits on the bottom edge, centred.
        eng::Rect box = view->getPicture()->getBoundingBox();
        eng::Vec2 low = view->convertToWorldSpace({box.getMinX(), box.getMinY()});
        EXPECT_NEAR(low.y, 0.0f, 0.01f);
        EXPECT_NEAR(low.x, (win.width - drawn.width) / 2, 0.01f);
        // A touch just above the drawn box reaches the game; one inside opens the ad.
        opened.clear();
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        for (eng::Vec2 at : {eng::Vec2{win.width / 2, drawn.height + 4}, eng::Vec2{win.width / 2 + drawn.width / 2 + 4, 2},
                             eng::Vec2{win.width / 2, drawn.height / 2}}) {
            dispatcher->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, at);
            dispatcher->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, at);
        }
        EXPECT_EQ(opened, std::vector<std::string>{"http://h/c"});

        float fitted = ZenoAdsFullScreenView::fittedScale(win, eng::Size(float(r.w), float(r.h)));
        EXPECT_FLOAT_EQ(fitted, r.fullScale);
        EXPECT_LE(r.w * fitted, win.width + 0.01f);
        EXPECT_LE(r.h * fitted, win.height + 0.01f);
    }
    EXPECT_FLOAT_EQ(ZenoAdsView::slotScale({0, 0}), 1.0f);
    eng::Device::setUrlOpener(nullptr);
}

// When a promoted game's picture changes, its old files go once the new ones are in; the
// folder's pictures stay under a cap, the oldest unnamed files going first.
TEST_F(KitPicturesTest, OrphanedPicturesAreDeletedAndTheFolderIsBounded) {
    useHouseBanner();
    ASSERT_TRUE(showBanner(serve("banner")));
    server.ok(ZenoRecommendControl::kFeedPath, feedOf(2, "old"));
    rc()->initRecommendInfos("me");
    ASSERT_TRUE(settle([&] {
        rc()->onHandleDownloadFiles();
        return allReady();
    }));
    ZenoRecommendStorageInfo* g0 = rc()->getRecomInfoByID("g0");
    std::string oldTri = g0->tri_img_file, oldRect = g0->rect_img_file;
    ASSERT_TRUE(fs::exists(dataPath(oldTri)));

    rc()->parseRecomdInfo(("{\"apps\":[" + game("g0", serve("newt0"), serve("newr0")) + "]}").c_str());
    ASSERT_FALSE(g0->state);
    EXPECT_TRUE(fs::exists(dataPath(oldTri)));  // still named until the new pictures are in
    ASSERT_TRUE(settle([&] {
        rc()->onHandleDownloadFiles();
        return g0->state;
    }));
    EXPECT_FALSE(fs::exists(dataPath(oldTri)));
    EXPECT_FALSE(fs::exists(dataPath(oldRect)));
    EXPECT_TRUE(fs::exists(dataPath(g0->tri_img_file)));
    EXPECT_TRUE(fs::exists(dataPath(rc()->getRecomInfoByID("g1")->tri_img_file)));
    EXPECT_TRUE(fs::exists(dataPath(ads()->getBannerView()->getCurAdImg())));

    // Files nobody names (left by an older build), oldest first, until the cap holds; named
    // pictures and files that are not kit pictures are never touched.
    const auto now = fs::file_time_type::clock::now();
    std::vector<std::string> orphans;
    for (int i = 0; i < 4; ++i) {
        orphans.push_back(ZenoCrypto::cacheFileNameForUrl("http://old/" + std::to_string(i) + ".png"));
        writeAll(dataPath(orphans.back()), std::string(1000, 'x'));
        fs::last_write_time(dataPath(orphans.back()), now - std::chrono::hours(10 - i));
    }
    writeAll(dataPath("notes.png"), std::string(5000, 'x'));
    size_t named = 0;
    for (const auto& e : fs::directory_iterator(dataPath("")))
        if (kitpictures::isPictureName(e.path().filename().string()) && kitpictures::isNamed(e.path().filename().string()))
            named += size_t(e.file_size());
    EXPECT_EQ(kitpictures::bound(named + 2500), 2u);
    EXPECT_FALSE(fs::exists(dataPath(orphans[0])));
    EXPECT_FALSE(fs::exists(dataPath(orphans[1])));
    EXPECT_TRUE(fs::exists(dataPath(orphans[2])));
    EXPECT_TRUE(fs::exists(dataPath("notes.png")));
    EXPECT_EQ(kitpictures::bound(0), 2u);  // over any cap: every unnamed picture goes, no named one
    EXPECT_TRUE(fs::exists(dataPath(g0->rect_img_file)));
    EXPECT_TRUE(fs::exists(dataPath(ads()->getBannerView()->getCurAdImg())));

    EXPECT_TRUE(kitpictures::isPictureName(ZenoCrypto::cacheFileNameForUrl("http://h/a.JPEG")));
    for (const char* name : {"notes.png", "ZenoAdsLocal.xml", "0123456789ABCDEF0123456789abcdef.png", "../x.png"})
        EXPECT_FALSE(kitpictures::isPictureName(name)) << name;
}

// Numbers from a downloaded settings file that would overflow or never end; an empty
// picture body. The sanitizer build runs this too.
TEST_F(KitPicturesTest, HostileNumbersAndEmptyBodies) {
    struct Row { const char* interval; float expected; };
    const Row intervals[] = {{"5", 10.0f}, {"1e30", 3600.0f}, {"nan", 60.0f}, {"inf", 3600.0f}, {"-inf", 10.0f},
                             {"-7", 10.0f}, {"3600.5", 3600.0f}, {"90", 90.0f}};
    ads()->initAdControl(nullptr, false);
    for (const Row& r : intervals) {
        ASSERT_TRUE(ads()->parseAdsConfig(("<S><Common Interval=\"" + std::string(r.interval) + "\"/></S>").c_str(), 0));
        EXPECT_FLOAT_EQ(ads()->getRefreshInterval(), r.expected) << r.interval;
    }

    // Weights that overflow int: summed wide, the filler and the total held to int's range,
    // and the refresh keeps choosing (and so keeps calling back).
    struct Weights { std::vector<const char*> weights; int fillerWeight; };
    const Weights cultures[] = {
        {{"2147483647", "2147483647"}, -1},
        {{"99999999999999999999", "5"}, -1},
        {{"-2147483648", "-2147483648"}, 2147483647},
        {{"-2147483648", "50"}, 2147483647},
    };
    for (const Weights& c : cultures) {
        std::string entries;
        for (const char* w : c.weights) entries += std::string("<E AdType=\"Net\" Probability=\"") + w + "\"/>";
        ASSERT_TRUE(ads()->parseAdsConfig(("<S><Common Interval=\"1e30\"/><AdTypes><AdType Name=\"Net\"><Sz WH=\"480_80\"/>"
                                           "</AdType></AdTypes><CultureDescriptors><C CultureName=\"default\">" + entries +
                                           "</C></CultureDescriptors></S>").c_str(), 0));
        const auto& list = ads()->getCurrentCulture()->entries;
        if (c.fillerWeight < 0) EXPECT_EQ(list.size(), c.weights.size());
        else EXPECT_EQ(list.back()->getProbability(), c.fillerWeight);
        int64_t total = ads()->getTotalProb();
        EXPECT_GE(total, std::numeric_limits<int>::min());
        for (int i = 0; i < 50; ++i) ads()->getRandomProb();
    }

    // An interval of 1e30 still refreshes, once an hour.
    int calls = 0;
    ads()->initAdControl([&](bool) { ++calls; }, false);
    ads()->parseAdsConfig("<S><Common Interval=\"1e30\"/><AdTypes><AdType Name=\"Net\"><Sz WH=\"480_80\"/></AdType></AdTypes>"
                          "<CultureDescriptors><C CultureName=\"default\"><E AdType=\"Net\" Probability=\"100\"/></C>"
                          "</CultureDescriptors></S>", 0);
    for (int i = 0; i < 2 * 3602; ++i) ads()->onSecondEvent(1.0f);
    EXPECT_GE(calls, 2);

    // An empty picture body is written as an empty file (and then refused as a picture).
    server.ok("/empty.png", "");
    std::vector<int> codes;
    ZenoDownloader::downloadFile(server.url("/empty.png").c_str(), "empty.png", [&](int code, const char*) { codes.push_back(code); });
    ASSERT_TRUE(settle([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{ZenoNetwork::kSuccess});
    EXPECT_EQ(fs::file_size(dataPath("empty.png")), 0u);
}

// Hundreds of pictures in one launch: banners rotating, feed games fetched one after
// another, and plain downloads in parallel, some cancelled. Under ThreadSanitizer this is
// where a reference-counted object crossing to the worker would show.
TEST_F(KitPicturesTest, HundredsOfPicturesInOneLaunch) {
    constexpr int kParallel = 200, kBanners = 60, kGames = 50;
    std::map<int, int> calls, codes;
    std::vector<ZenoDownloader*> started;
    for (int i = 0; i < kParallel; ++i) {
        std::string name = "p" + std::to_string(i);
        std::string file = ZenoCrypto::cacheFileNameForUrl(serve(name));
        started.push_back(ZenoDownloader::downloadFile(serve(name).c_str(), file.c_str(), [&, i, file](int code, const char*) {
            ++calls[i];
            codes[i] = code;
            if (code == ZenoNetwork::kSuccess) KitPictureLoader::getInstance().verify(file, i % 2 == 0, {});
        }));
        ASSERT_NE(started.back(), nullptr);
    }
    for (int i = 0; i < kParallel; i += 5) ZenoDownloader::cancelDownload(started[size_t(i)]);

    useHouseBanner();
    server.ok(ZenoRecommendControl::kFeedPath, feedOf(kGames, "f"));
    rc()->initRecommendInfos("me");
    for (int i = 0; i < kBanners; ++i) ASSERT_TRUE(showBanner(serve("banner" + std::to_string(i)))) << i;
    ASSERT_TRUE(settle([&] {
        rc()->onHandleDownloadFiles();
        return allReady() && ZenoDownloader::pendingCount() == 0;
    }, 120.0));
    ASSERT_TRUE(settle([] { return KitPictureLoader::getInstance().isIdle(); }));

    for (int i = 0; i < kParallel; ++i) {
        if (i % 5 == 0) {
            EXPECT_EQ(calls.count(i), 0u) << i;
            continue;
        }
        EXPECT_EQ(calls[i], 1) << i;
        EXPECT_EQ(codes[i], ZenoNetwork::kSuccess) << i;
    }
    EXPECT_EQ(rc()->getRecomInfos().size(), size_t(kGames));
    // What stays decoded: the banner and the corner picture, and the kept half of the plain downloads.
    EXPECT_EQ(KitPictureLoader::cachedPictureCount(), 2u + (kParallel - kParallel / 5) / 2);
}
}  // namespace
