/*
 * Checks the ad control from its settings XML to the picture on the screen: which ad type a
 * refresh picks, how house-ad answers turn into cached pictures, and when the banner and
 * full-screen views appear. Tests feed XML through parse() or let a local server answer, then
 * drive time by hand with onSecondEvent() or by pumping frames. The control, the network queue and
 * the picture loader are shared singletons, so the order of init, parse and refresh matters within
 * a test. Background file and picture work has to settle before the disk or the cache is
 * inspected.
 */
#include <filesystem>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/kit/KitFixture.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/KitPictures.h"
#include "game/kit/ZenoAdsControl.h"
#include "game/kit/ZenoAdsFullScreenView.h"
#include "game/kit/ZenoAdsView.h"
#include "game/kit/ZenoCrypto.h"
#include "game/kit/ZenoStrUtils.h"
#include "support/TestHttpServer.h"

namespace {
namespace fs = std::filesystem;

class ZenoAdsTest : public KitSceneFixture {
protected:
    ZenoAdsControl* ads() { return ZenoAdsControl::getInstance(); }
    bool parse(const std::string& xml) {
        int n = static_cast<int>(xml.size());
        return ads()->parseAdsConfig(xml.c_str(), n);
    }
    // Must come before a test's requests to the local server, since it makes that server's origin
    // the configured one.
    void useServer() {
        setenv("MIRABEL_KIT_SERVER", server.url("").c_str(), 1);
        KitSettings::getInstance().reload();
    }
    // Pumps frames while also giving the picture loader time, because a download passes through
    // both. With a condition that stays false it is a plain wait: the tests use that for 0.3 s to
    // show that something does not happen.
    bool settle(std::function<bool()> done, double seconds = 5.0) {
        return pumpUntil([&] {
            KitPictureLoader::getInstance().waitIdle(0.01);
            return done();
        }, seconds);
    }
    testsupport::TestHttpServer server;
};

// Builds one culture element; the entries go in as ready-made XML, so an empty string gives a
// culture with no entries.
std::string culture(const std::string& name, const std::string& entries) {
    return "<C CultureName=\"" + name + "\" FullScreenProbability=\"20\">" + entries + "</C>";
}
std::string entry(const std::string& type, int weight) {
    return "<E AdType=\"" + type + "\" Probability=\"" + std::to_string(weight) + "\"/>";
}

TEST_F(ZenoAdsTest, SettingsFileRules) {
    EXPECT_FALSE(parse("no xml here"));
    ASSERT_TRUE(parse("<S><Common Interval=\"5\" FullScreenWait=\"2.5\"/>"
                      "<AdTypes><AdType Name=\"ZenoAd\" Server=\"http://h/r?a=k\">"
                      "<Sz WH=\"480_80\" Width=\"480\" Height=\"80\"/><Sz WH=\"360_180\" Width=\"480\" Height=\"800\"/>"
                      "<Sz WH=\"tall\" Width=\"100\" Height=\"100\" IsFullScreen=\"true\"/></AdType>"
                      "<Other/><AdType Name=\"PubCenter\"><Sz WH=\"480_80\" AppID=\"pa\" SecondaryID=\"pu\"/></AdType></AdTypes>"
                      "<CultureDescriptors>" +
                      culture("a", entry("PubCenter", 50) + entry("Other", 20)) +
                      culture("b", entry("PubCenter", 60) + entry("X", 40)) + culture("c", entry("ZenoAd", 10)) +
                      culture("d", "") + "</CultureDescriptors></S>"));
    // The file says 5, and the control raises it to 10; the full-screen wait is taken as written.
    EXPECT_FLOAT_EQ(ads()->getRefreshInterval(), 10.0f);
    EXPECT_FLOAT_EQ(ads()->getFullScreenWait(), 2.5f);
    EXPECT_EQ(ads()->getAdTypes().size(), 3u);  // the unnamed child counts as an empty type
    // "360_180" counts as full-screen without a flag and "tall" counts through IsFullScreen; the
    // two "480_80" sizes do not.
    EXPECT_EQ(ads()->getFullScreenSizes().size(), 2u);
    EXPECT_EQ(ads()->getZenoAdsFullAdServerUrl(), "http://h/r?a=k");
    EXPECT_EQ(ads()->getDefPubcenterBannerID(), "pa");
    const auto& cultures = ads()->getCultures();
    ASSERT_EQ(cultures.size(), 4u);
    struct Row { size_t entries; int lastWeight; const char* lastType; };
    // A culture whose weights fall short of 100 gets the house ad for the rest. In "a", 50 + 20
    // leaves 30 for an added ZenoAd entry; "b" already reaches 100 and stays at two. "c" keeps its
    // lone ZenoAd at 10, with nothing added, and the empty "d" becomes one ZenoAd entry of 100.
    const Row rows[] = {{3, 30, "ZenoAd"}, {2, 40, "X"}, {1, 10, "ZenoAd"}, {1, 100, "ZenoAd"}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(cultures[i]->entries.size(), rows[i].entries);
        EXPECT_EQ(cultures[i]->entries.back()->getProbability(), rows[i].lastWeight);
        EXPECT_EQ(cultures[i]->entries.back()->getAdType(), rows[i].lastType);
    }
    EXPECT_EQ(ads()->getCurrentCulture(), cultures.back().get());  // none named "default": the last

    ASSERT_TRUE(parse("<S><CultureDescriptors>" + culture("default", entry("A", 1)) + culture("z", entry("B", 1)) +
                      "</CultureDescriptors></S>"));
    // The name decides here: "default" is chosen although it is first and "z" is last.
    EXPECT_EQ(ads()->getCurrentCulture()->getCultureName(), "default");
}

TEST_F(ZenoAdsTest, RefreshCallsBackByWhatWasChosen) {
    std::vector<bool> calls;
    auto record = [&](bool v) { calls.push_back(v); };
    ads()->initAdControl(record, false);
    // No settings at all, no server: the built-in weights pick between the two types.
    ASSERT_EQ(ads()->getCultures().size(), 1u);
    EXPECT_EQ(ads()->getZenoAdsFullAdServerUrl(), "");

    parse("<S/>");  // no cultures: every refresh says "no ad"
    ads()->refreshAd();
    parse("<S><CultureDescriptors>" + culture("default", entry("Missing", 100)) + "</CultureDescriptors></S>");
    ads()->refreshAd();  // a type that does not exist: no call at all
    parse("<S><AdTypes><AdType Name=\"Net\"><Sz WH=\"480_80\" AppID=\"app\" SecondaryID=\"unit\"/></AdType></AdTypes>"
          "<CultureDescriptors>" + culture("default", entry("Net", 100)) + "</CultureDescriptors></S>");
    ads()->refreshAd();
    // The first false comes from the settings without cultures, the last from "Net". The missing
    // type in between left no call, so a caller cannot count on one callback per refresh.
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    // For a type other than the house ad, the control hands out the IDs of the chosen size, here
    // those of "480_80".
    EXPECT_EQ(ads()->getAdditionalAppId(), "app");
    EXPECT_EQ(ads()->getAdditionalUnitId(), "unit");

    // With an interval of 60 the refreshes come at the first tick, then every 61 ticks.
    calls.clear();
    ads()->initAdControl(record, false);
    parse("<S><Common Interval=\"60\"/><AdTypes><AdType Name=\"Net\"><Sz WH=\"480_80\"/></AdType></AdTypes>"
          "<CultureDescriptors>" + culture("default", entry("Net", 100)) + "</CultureDescriptors></S>");
    for (int i = 0; i < 1 + 61; ++i) ads()->onSecondEvent(1.0f);
    // 62 ticks are sent: the refreshes fall on tick 1 and tick 62, one tick short of which there
    // would be a single call.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ZenoAdsTest, CacheKeepsTwentyAndDeletesTheOldestFile) {
    ads()->initAdControl(nullptr, false);
    // One more than the cache holds, so exactly one entry, the first added, has to go.
    for (int i = 0; i < 21; ++i) {
        std::string file = "pic" + std::to_string(i) + ".png";
        writeAll(dataPath(file), "x");
        ZenoAdsAdStorageInfo* info = ZenoAdsAdStorageInfo::create();
        info->setAdImgUrl("http://h/" + file);
        info->setLocalFileName(file);
        ads()->addLocalAdInfo(info);
    }
    ads()->saveLocalAdInfos();
    // The files are touched in the background, so the loader must be idle before the disk is
    // checked.
    KitPictureLoader::getInstance().waitIdle(5.0);
    EXPECT_EQ(ads()->getLocalAdInfos().size(), 20u);
    EXPECT_FALSE(fs::exists(dataPath("pic0.png")));
    EXPECT_TRUE(fs::exists(dataPath("pic1.png")));
    // Dropping the control stands in for a restart: the next initAdControl() has to rebuild the
    // list from the index file.
    ZenoAdsControl::reset();

    // The index survives a restart; an entry naming a path outside the folder is dropped.
    KitPictureLoader::getInstance().waitIdle(5.0);
    std::string index = readAll(dataPath(ZenoAdsControl::kCacheFile));
    ZenoStrUtils::replaceAll(index, "<img_file>pic5.png", "<img_file>../../victim");
    writeAll(dataPath(ZenoAdsControl::kCacheFile), index);
    ads()->initAdControl(nullptr, false);
    // 20 entries less the altered one leave 19. The order survives as well, with the oldest still
    // in front, which is what the next removal depends on.
    EXPECT_EQ(ads()->getLocalAdInfos().size(), 19u);
    EXPECT_EQ(ads()->getLocalAdInfos().front()->getLocalFileName(), "pic1.png");

    ZenoAdsControl::reset();
    KitPictureLoader::getInstance().waitIdle(5.0);
    // Written only after the loader is idle, so that no pending save can replace it.
    writeAll(dataPath(ZenoAdsControl::kCacheFile), "garbage");
    ads()->initAdControl(nullptr, false);
    EXPECT_TRUE(ads()->getLocalAdInfos().empty());
    // An unreadable index is deleted and the control starts with an empty list.
    EXPECT_FALSE(fs::exists(dataPath(ZenoAdsControl::kCacheFile)));
}

// Before any settings arrive the game asks the house-ad server as ad servers expect to be
// asked: the request path with the key, the size following in the query (a static site
// maps it to a file, docs/static-hosting.md).
TEST_F(ZenoAdsTest, BuiltInHouseAdAddressIsTheAdServersRequest) {
    useServer();
    ads()->initAdControl(nullptr, false);
    ads()->getDefaultAdConfig();
    // The key is encoded the same way the address builder must do it, so the comparison holds for
    // whatever characters the key contains.
    const std::string key = ZenoBaseManagement::URLEncode(ZenoBaseManagement::getInstance()->getAdSettingKey());
    EXPECT_EQ(ads()->getZenoAdsFullAdServerUrl(), server.url("//AdvertiseInterface/request?a=" + key));
}

TEST_F(ZenoAdsTest, HouseBannerFetchesItsPictureOnceAndShowsIt) {
    useServer();
    std::string png = pngBytes(480, 80, dataPath("scratch.png"));
    server.ok("/banner.png", png, "image/png");
    // "{wh}" in the server's address puts the size in the path (one file per size on a static host).
    server.ok("/AdvertiseInterface/480_80.xml", "<r><clickurl>http://h/click</clickurl><imageurl>" + server.url("/banner.png") +
                                                    "</imageurl></r>");
    ads()->initAdControl(nullptr, false);
    // The address already carries "?a=k", so the control has to fill in "{wh}" and append its own
    // parameters with "&", not with a second "?".
    parse("<S><AdTypes><AdType Name=\"ZenoAd\" Server=\"" + server.url("/AdvertiseInterface/{wh}.xml?a=k") +
          "\"><Sz WH=\"480_80\" Width=\"480\" Height=\"80\"/></AdType></AdTypes>"
          "<CultureDescriptors><C CultureName=\"default\"/></CultureDescriptors></S>");
    ads()->setBannerViewParent(nullptr);
    ads()->setBannerViewVisible(true);
    ads()->refreshAd();
    // An entry in the local list means the answer was read and its picture stored.
    ASSERT_TRUE(settle([&] { return ads()->getLocalAdInfos().size() == 1; }));
    // The view is checked only after a tick has given the control the chance to hand it the stored
    // picture.
    ads()->onSecondEvent(1.0f);
    ZenoAdsView* view = ads()->getBannerView();
    ASSERT_NE(view->getPicture(), nullptr);
    EXPECT_EQ(view->getCurAdUrl(), "http://h/click");
    EXPECT_EQ(server.hits("/banner.png"), 1u);
    bool asked = false;
    for (auto& r : server.requests()) asked |= r.path == "/AdvertiseInterface/480_80.xml?a=k&wh=480_80&w=480&h=80&p=android&o=&m=live";
    EXPECT_TRUE(asked);

    // The next answer names the cached picture: no second download.
    ads()->checkAdSetting();
    // Long enough for a second download to reach the server if one were started; the hit count
    // would then be 2.
    settle([] { return false; }, 0.3);
    EXPECT_EQ(server.hits("/banner.png"), 1u);
}

TEST_F(ZenoAdsTest, HostilePicturesAreRejected) {
    useServer();
    std::string png = pngBytes(8, 8, dataPath("scratch.png"));
    std::string huge = png;
    // In a PNG the width is a big-endian number at bytes 16 to 19, after the signature and the
    // first chunk's length and type. 7f 7f 00 08 makes 2139029512, so the size has to be refused
    // before memory is set aside for the pixels.
    huge[16] = huge[17] = '\x7f';  // the header claims a width of about two billion
    struct Row { const char* path; std::string body; };
    // The names all end in ".png", so the content must decide: text, an absurd size, a good header
    // with half the data missing, and a GIF signature.
    const Row rows[] = {{"/a.png", "<html>not a picture</html>"}, {"/b.png", huge}, {"/c.png", png.substr(0, png.size() / 2)},
                        {"/d.png", std::string("GIF89a") + std::string(64, '\0')}};
    for (const Row& r : rows) {
        server.ok(r.path, r.body);
        logLines.clear();
        ads()->parseZenoAdInfo(kZenoAdsFullScreen, ("<r><imageurl>" + server.url(r.path) + "</imageurl></r>").c_str());
        // The cached file is named after the URL, which lets the test look for exactly the file a
        // rejected picture would have left.
        std::string file = ZenoCrypto::cacheFileNameForUrl(server.url(r.path));
        // The log line marks the end of the download and the check; before it, a missing file
        // would prove nothing.
        ASSERT_TRUE(settle([&] { return logged("rejected"); })) << r.path;
        EXPECT_FALSE(ads()->getIsFullScreenAdReady()) << r.path;
        EXPECT_FALSE(fs::exists(dataPath(file))) << r.path;
        EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(), [](auto& l) { return l.find("rejected") != std::string::npos; }), 1);
    }
    // A URL naming a GIF is never fetched at all.
    ads()->parseZenoAdInfo(kZenoAdsFullScreen, "<r><imageurl>http://127.0.0.1:1/x.gif</imageurl></r>");
    // Read straight after the call, without pumping: the download must not even have been queued.
    EXPECT_EQ(ZenoDownloader::pendingCount(), 0u);
}

TEST_F(ZenoAdsTest, FullScreenAdShowsOnlyWhenReady) {
    ads()->initAdControl(nullptr, false);
    auto* scene = eng::Director::getInstance()->getRunningScene();
    size_t before = scene->getChildrenCount();
    // With nothing prepared, showing must neither add a view nor start a request to make up for
    // it.
    ads()->showFullScreenAd(nullptr);
    settle([] { return false; }, 0.3);
    EXPECT_EQ(scene->getChildrenCount(), before);
    EXPECT_EQ(ZenoNetwork::pendingCount(), 0u);

    useServer();
    server.ok("/full.png", pngBytes(480, 800, dataPath("scratch.png")));
    server.ok("/house", "<r><clickurl>http://h/c</clickurl><imageurl>" + server.url("/full.png") + "</imageurl></r>");
    // There are no cultures in these settings: preparing a full-screen ad needs only the house-ad
    // type and its size.
    parse("<S><AdTypes><AdType Name=\"ZenoAd\" Server=\"" + server.url("/house?a=k") +
          "\"><Sz WH=\"360_180\" Width=\"480\" Height=\"800\"/></AdType></AdTypes></S>");
    ads()->prepareFullScreenAd();
    ASSERT_TRUE(settle([&] { return ads()->getIsFullScreenAdReady(); }));
    ads()->showFullScreenAd(nullptr);
    ZenoAdsFullScreenView* view = nullptr;
    // The view is not returned and may come some frames later, so the scene's children are
    // searched by type until it turns up.
    ASSERT_TRUE(settle([&] {
        for (auto* c : scene->getChildren())
            if ((view = dynamic_cast<ZenoAdsFullScreenView*>(c))) return true;
        return false;
    }));
    EXPECT_EQ(view->getCurAdUrl(), "http://h/c");
    wait(5.3f);  // nobody closes it: it closes itself
    // The view may be gone by now, so its old pointer is not used; the children are searched
    // again.
    for (auto* c : scene->getChildren()) EXPECT_EQ(dynamic_cast<ZenoAdsFullScreenView*>(c), nullptr);
}

TEST(ZenoAdsViews, PlacementAndFitRules) {
    eng::Vec2 p;
    // The point is the banner's centre, set so that its edges touch the screen's: mode 4 gives 960
    // - 240 and 640 - 40, mode 5 gives half the banner's own size.
    ASSERT_TRUE(ZenoAdsView::pointForMode(4, {960, 640}, {480, 80}, p));
    EXPECT_EQ(p, eng::Vec2(720, 600));
    ASSERT_TRUE(ZenoAdsView::pointForMode(5, {960, 640}, {480, 80}, p));
    EXPECT_EQ(p, eng::Vec2(240, 40));
    // Modes 0 and 7 have no place; the false result tells the caller not to use the point.
    EXPECT_FALSE(ZenoAdsView::pointForMode(0, {960, 640}, {480, 80}, p));
    EXPECT_FALSE(ZenoAdsView::pointForMode(7, {960, 640}, {480, 80}, p));
    // The smaller of the two ratios wins, so the whole picture fits: 960 / 480 is 2 and 640 / 800
    // is 0.8, giving 0.8. On the tall screen the width is the limit, 1.33 against 1.42.
    EXPECT_FLOAT_EQ(ZenoAdsFullScreenView::fittedScale({960, 640}, {480, 800}), 0.8f);
    EXPECT_FLOAT_EQ(ZenoAdsFullScreenView::fittedScale({640, 1136}, {480, 800}), 640.0f / 480.0f);
    // The limit of 0.4 is itself allowed: 400 / 1000 passes and 399 / 1000 does not. A picture
    // without a size is refused too.
    EXPECT_TRUE(ZenoAdsFullScreenView::acceptableAspect({400, 1000}));
    EXPECT_FALSE(ZenoAdsFullScreenView::acceptableAspect({399, 1000}));
    EXPECT_FALSE(ZenoAdsFullScreenView::acceptableAspect({0, 0}));
}
}  // namespace

namespace {
TEST_F(ZenoAdsTest, InFlightMarksClearOnTimeOutSoTheNextTryGoesOut) {
    useServer();
    // The server takes the requests but sends no headers, so only the time-out can end them.
    server.fault("/AdvertiseXml/xml.action", testsupport::Fault::HangBeforeHeaders);
    server.fault("//AdvertiseInterface/request", testsupport::Fault::HangBeforeHeaders);
    ads()->initAdControl(nullptr, false);
    ASSERT_EQ(ZenoNetwork::pendingCount(), 1u);
    ads()->requestXmlConfig();  // still in flight: no second request
    EXPECT_EQ(ZenoNetwork::pendingCount(), 1u);

    parse("<S><AdTypes><AdType Name=\"ZenoAd\" Server=\"" + server.url("//AdvertiseInterface/request?a=k") +
          "\"><Sz WH=\"480_80\"/></AdType></AdTypes><CultureDescriptors>" + culture("default", "") +
          "</CultureDescriptors></S>");
    // The culture has no entries, so the house ad has the full weight and the choice is certain.
    // The second refresh finds the banner request still marked and sends nothing.
    ads()->refreshAd();
    ads()->refreshAd();
    EXPECT_EQ(ZenoNetwork::pendingCount(), 2u);  // one settings request, one banner request

    // Both have 20 s: they expire on the 20th and 21st ticks, the later one first.
    for (int i = 0; i < 19; ++i) ZenoBaseManagement::getInstance()->onSecondEvent(1.0f);
    // Ticks go straight to the base management, not to the control, so no timed refresh of its own
    // changes the count.
    EXPECT_EQ(ZenoNetwork::pendingCount(), 2u);
    ZenoBaseManagement::getInstance()->onSecondEvent(1.0f);
    EXPECT_EQ(ZenoNetwork::pendingCount(), 1u);
    // One request is left, the settings one; if the mark had stayed set, the count would remain at
    // 1.
    ads()->refreshAd();  // the banner mark was cleared by its time-out
    EXPECT_EQ(ZenoNetwork::pendingCount(), 2u);
    ZenoBaseManagement::getInstance()->onSecondEvent(1.0f);
    // The 21st tick ended the settings request and left only the new banner one, so a count of 2
    // shows that the settings mark was cleared as well.
    ads()->requestXmlConfig();
    EXPECT_EQ(ZenoNetwork::pendingCount(), 2u);
}
}  // namespace
