/*
 * Checks that requests leave the game only for configured origins, whatever address a cached file,
 * a server's answer or a redirect names. Two local servers play the configured host and a foreign
 * one, and their request logs show who was really asked. A case sets the origin and offline flag
 * through configure(), runs the kit, the HTTP client or the updater, pumps until the work is over,
 * then compares requests and gate log lines. resetKit() separates the cases, because the kit lives
 * in singletons that outlast them.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/platform/AssetUpdateManager.h"
#include "engine/platform/RequestGate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/kit/KitFixture.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/ZenoAdsControl.h"
#include "game/services/LaunchOptions.h"
#include "support/TestHttpServer.h"

namespace {
using testsupport::TestHttpServer;

class RequestGateTest : public KitSceneFixture {
protected:
    void TearDown() override {
        launchOptions().offline = false;
        KitSceneFixture::TearDown();
    }
    // An empty origin removes the variable, which stands for a launch with no server. The settings
    // keep what they read at the last reload, so the reload has to come after the variable and the
    // flag are set.
    void configure(const std::string& origin, bool offline) {
        if (origin.empty()) unsetenv("MIRABEL_KIT_SERVER");
        else setenv("MIRABEL_KIT_SERVER", origin.c_str(), 1);
        launchOptions().offline = offline;
        KitSettings::getInstance().reload();
    }
    // Serves as a pump condition. Work passes between the network, the downloader and the picture
    // loader, so a single empty queue proves nothing; the three are checked together, after giving
    // the loader a moment to finish.
    bool kitIdle() {
        KitPictureLoader::getInstance().waitIdle(0.01);
        return ZenoNetwork::pendingCount() == 0 && ZenoDownloader::pendingCount() == 0 &&
               KitPictureLoader::getInstance().isIdle();
    }
    // Counts log lines that hold both the gate's name and the origin, so refusals of other origins
    // do not disturb the number.
    size_t gateLines(const std::string& origin) {
        return std::count_if(logLines.begin(), logLines.end(), [&](const std::string& l) {
            return l.find("request gate") != std::string::npos && l.find(origin) != std::string::npos;
        });
    }
};

// Ad settings with a house ad (banner and full-screen) served from `host`, chosen every time.
std::string settingsNaming(const std::string& host) {
    return "<S><AdTypes><AdType Name=\"ZenoAd\" Server=\"" + host +
           "//AdvertiseInterface/request?a=k\"><Sz WH=\"480_80\" Width=\"480\" Height=\"80\"/>"
           "<Sz WH=\"360_180\" Width=\"480\" Height=\"800\"/></AdType></AdTypes>"
           "<CultureDescriptors><C CultureName=\"default\"/></CultureDescriptors></S>";
}

// A launch after one with a kit server sent banner, full-screen and picture requests with
// --offline and with the server gone: the cached ad settings carry the house-ad address.
// Whatever a cached or downloaded file names, only a configured server is ever asked.
TEST_F(RequestGateTest, OnlyConfiguredServersAreAskedWhateverTheFilesName) {
    enum Mode { Offline, NoServer, Configured };
    struct Case {
        bool cacheNamesHome;  // the cached settings name the configured server, else a foreign one
        Mode mode;
        bool homeAsked;
    };
    // Both kinds of cached address are run in the three modes. Only the mode decides whether home
    // is asked; the cached address decides what it is asked for.
    const Case cases[] = {{true, Offline, false},  {false, Offline, false},   {true, NoServer, false},
                          {false, NoServer, false}, {true, Configured, true}, {false, Configured, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cacheNamesHome ? "home" : "foreign") + " mode " + std::to_string(c.mode));
        TestHttpServer home, foreign;
        const std::string homeOrigin = home.url(""), foreignOrigin = foreign.url("");
        home.ok("/AdvertiseXml/xml.action", settingsNaming(homeOrigin));
        // A downloaded answer naming a picture elsewhere does not add that host either.
        home.ok("//AdvertiseInterface/request",
                "<r><clickurl>http://h/c</clickurl><imageurl>" + foreignOrigin + "/p.png</imageurl></r>");
        for (TestHttpServer* s : {&home, &foreign}) s->ok("/p.png", "not asked for");
        // The cached settings are on disk and the configuration is loaded before the kit starts,
        // as on a launch that follows an earlier one.
        writeAll(dataPath(ZenoAdsControl::kSettingsFile), settingsNaming(c.cacheNamesHome ? homeOrigin : foreignOrigin));
        configure(c.mode == NoServer ? "" : homeOrigin, c.mode == Offline);
        logLines.clear();

        ZenoKit::start(nullptr);
        ZenoAdsControl::getInstance()->refreshAd();
        // Nothing may be pending when the requests are counted, or a late one to the foreign
        // server would be missed.
        ASSERT_TRUE(pumpUntil([&] { return kitIdle(); }));
        // A second round: each refused origin is said once, not once per request.
        ZenoAdsControl::getInstance()->refreshAd();
        ZenoAdsControl::getInstance()->prepareFullScreenAd();
        ASSERT_TRUE(pumpUntil([&] { return kitIdle(); }));

        EXPECT_EQ(foreign.requests().size(), 0u);
        EXPECT_EQ(home.requests().size() > 0, c.homeAsked) << home.requests().size();
        // The recorded path includes the query string, so the house-ad requests are found by
        // prefix and not by equality.
        auto houseAds = [&] {
            auto seen = home.requests();
            return std::count_if(seen.begin(), seen.end(),
                                 [](const auto& r) { return r.path.rfind("//AdvertiseInterface/request", 0) == 0; });
        };
        // With a foreign address in the cache, home is still asked for something, but not for
        // house ads: that address is refused and not replaced by the configured server.
        EXPECT_EQ(houseAds() > 0, c.mode == Configured && c.cacheNamesHome);
        // The foreign origin is refused in both configured cases, for different reasons: with the
        // home cache it comes from the picture in the answer, with the foreign cache from the
        // house-ad address itself. Two rounds must still give one line.
        if (c.mode == Configured) { EXPECT_EQ(gateLines(foreignOrigin), 1u); }
        if (c.mode != Configured && c.cacheNamesHome) { EXPECT_EQ(gateLines(homeOrigin), 1u); }
        // home and foreign are destroyed at the end of this pass while the kit's singletons live
        // on, so the kit is reset here. The cached file goes too, so the next case starts from its
        // own.
        resetKit();
        std::filesystem::remove(dataPath(ZenoAdsControl::kSettingsFile));
    }
}

TEST_F(RequestGateTest, OriginsAreReadStrictly) {
    struct Case { const char* url; const char* origin; };
    // An accepted origin has its scheme and host in lower case and its port written out as a plain
    // number: http without a port gets 80, and "0443" becomes 443. The path is dropped. A URL that
    // cannot be read without doubt gives an empty origin, not a best guess.
    const Case cases[] = {
        {"http://127.0.0.1:8765//AdvertiseInterface/request?a=k", "http://127.0.0.1:8765"},
        {"HTTP://Ads.Example/x.png", "http://ads.example:80"},
        {"https://ads.example:0443", "https://ads.example:443"},
        {"http://[::1]:9000/a", "http://[::1]:9000"},
        {"http://ads.example@evil.example/", ""},  // a user name: the host is the second one
        {"http://ads.example\\@evil.example/", ""},
        {"http://ads.example%2f.evil/", ""},
        {"http://ads.example:/", ""},
        {"http://ads.example:99999/", ""},
        {"http://:80/", ""},
        {"file:///etc/passwd", ""},
        {"market://details?id=x", ""},
        {"no scheme at all", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KitSettings::originOf(c.url), c.origin) << c.url;

    setenv("MIRABEL_KIT_SERVER", "http://ads.example", 1);
    setenv("MIRABEL_KIT_FEED", "https://feed.example/", 1);
    KitSettings::getInstance().reload();
    // The values were taken at the reload, so the feed origin still counts below, while the
    // variable is already gone for later tests.
    unsetenv("MIRABEL_KIT_FEED");
    struct Ask { const char* url; bool allowed; };
    const Ask asks[] = {
        {"http://ads.example//AdvertiseInterface/request?a=k", true},
        {"http://ADS.example:80/kit/a.png", true},
        {"http://ads.example:8080/AdvertiseXml/xml.action", true},  // the settings' own port
        {"https://feed.example/recommend/more_android.json", true},
        {"http://feed.example/recommend/more_android.json", false},  // another scheme, another origin
        {"http://ads.example:81/", false},
        {"http://ads.example.evil/", false},
        {"http://ads.example@evil.example/", false},
    };
    for (const Ask& a : asks) EXPECT_EQ(eng::isRequestAllowed(a.url), a.allowed) << a.url;
}
// libcurl follows redirects on its own: a configured server answering 302 could send the game
// on to any host. Every hop asks the gate; a hop to the configured origin still goes.
TEST_F(RequestGateTest, EveryRedirectHopPassesTheGate) {
    // Only errors are counted; the other two overrides are there to complete the delegate.
    struct Recorder : eng::AssetUpdateDelegate {
        int errors = 0;
        void onError(eng::AssetUpdateError) override { ++errors; }
        void onProgress(int) override {}
        void onSuccess() override {}
    };
    struct Case { bool toForeign; bool viaUpdate; };
    // Both clients, plain HTTP and the updater, are sent to both targets, since each could follow
    // a redirect by its own path.
    const Case cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.toForeign ? "foreign" : "home") + (c.viaUpdate ? " update" : " http"));
        TestHttpServer home, foreign;
        TestHttpServer& target = c.toForeign ? foreign : home;
        home.redirect("/hop", target.url("/there"));
        target.ok("/there", "arrived");
        configure(home.url(""), false);
        logLines.clear();

        if (c.viaUpdate) {
            // The manager is given a pointer to the recorder, so the recorder is declared first
            // and is destroyed last.
            Recorder rec;
            eng::AssetUpdateManager manager(home.url("/package.zip"), home.url("/hop"), dataPath("download"));
            manager.setDelegate(&rec);
            manager.setConnectionTimeoutMs(1000);
            manager.setPublicKey(eng::crypto::Ed25519Key{});
            ASSERT_TRUE(manager.update());
            // The outcome is awaited first, then frames are pumped until the manager is no longer
            // updating; only after that is the error count read.
            manager.waitForOutcome();
            ASSERT_TRUE(pumpUntil([&] { return !manager.isUpdating(); }));
            // Not a signed version file either way: only who was asked tells the cases apart.
            EXPECT_EQ(rec.errors, 1);
        } else {
            // The callback writes to these by reference, so they are read only after the pump has
            // seen the answer.
            bool answered = false, succeeded = false;
            std::string error, body;
            auto* req = eng::HttpRequest::create();
            req->setUrl(home.url("/hop"));
            req->setResponseCallback([&](eng::HttpClient*, eng::HttpResponse* r) {
                answered = true;
                succeeded = r->isSucceed();
                error = r->getErrorBuffer();
                body = r->getResponseDataString();
            });
            eng::HttpClient::getInstance()->send(req);
            ASSERT_TRUE(pumpUntil([&] { return answered; }));
            EXPECT_EQ(succeeded, !c.toForeign) << error;
            if (c.toForeign) EXPECT_EQ(error, "refused by the request gate");
            else EXPECT_EQ(body, "arrived");
        }
        // The first hop goes to the configured server and is sent in every case. The cases differ
        // in the second: home gets "/there" once, while the foreign server sees nothing and leaves
        // one gate line instead.
        EXPECT_EQ(home.hits("/hop"), 1u);
        EXPECT_EQ(foreign.requests().size(), 0u);
        EXPECT_EQ(home.hits("/there"), c.toForeign ? 0u : 1u);
        EXPECT_EQ(gateLines(foreign.url("")), c.toForeign ? 1u : 0u);
        resetKit();
    }
}
}  // namespace
