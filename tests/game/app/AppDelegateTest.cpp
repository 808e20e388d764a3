/*
 * Drives the application object through launch, background and foreground, banners, full-screen
 * ads and tracking, and checks what reaches the kit, the host and the engine. The kit is a
 * recorder, and the host methods that installHost registers write into the same list, so a test
 * can compare the order of calls across both sides. Tests clear that list before the step they
 * examine. Host methods are registered per test, because the base fixture resets the bridge
 * afterwards, and a test that registers none sees the log lines of a failed call instead.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/frame/KitHooks.h"
#include "game/kit/KitSettings.h"
#include "game/screens/UILogo.h"
#include "game/services/TRUserData.h"
#include "game/GameFixture.h"

namespace {
// Records what the application object asks of the kit.
class RecordingKit : public KitHooks {
public:
    void setBannerViewParent(eng::Node* parent) override { calls.push_back("parent"); (void)parent; }
    void setBannerViewPosMode(int mode) override { calls.push_back("mode " + std::to_string(mode)); }
    void setBannerViewVisible(bool visible) override { calls.push_back(visible ? "kit show" : "kit hide"); }
    bool showFullScreenAd() override {
        calls.push_back("kit full");
        return true;
    }
    void showTriangleRecommendLayer(eng::Node*, int) override {}
    void showQuitRecommendLayer(eng::Node*, int, eng::EventListenerKeyboard*) override {}
    std::vector<std::string> calls;
};

class Application : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The application object gets the address of the fixture's own recorder, so every test in
        // this group reads the kit's calls from `kit.calls`.
        app.setKitHooks(&kit);
    }
    // Host methods that write into the same journal as the kit.
    void installHost() {
        auto& bridge = HostBridge::getInstance();
        bridge.registerMethod(HostBridge::kHostClass, "showAdView", "(I)V", [this](const auto& args) {
            // The host takes the visibility as an int, where any value but 0 means show.
            kit.calls.push_back(std::get<int>(args[0]) ? "host show" : "host hide");
            return HostBridge::Value{};
        });
        bridge.registerMethod(HostBridge::kHostClass, "setAdViewPos", "(I)V", [this](const auto& args) {
            kit.calls.push_back("host pos " + std::to_string(std::get<int>(args[0])));
            return HostBridge::Value{};
        });
    }
    AppDelegate app;
    RecordingKit kit;
};
}  // namespace

TEST(DesignResolution, HeightFollowsTheWindowRatio) {
    struct Case { float w, h, design; };
    // The design height is 640 * h / w, held between 960 and 1136. 600x1080 gives 1152 and is cut
    // to 1136, 768x1024 gives about 853 and is raised to 960, and 640x1040 stays at 1040 because
    // it lies between the limits.
    for (const Case& c : {Case{640, 1136, 1136}, Case{640, 960, 960}, Case{600, 1080, 1136}, Case{768, 1024, 960},
                          Case{640, 1040, 1040}, Case{1080, 1920, 1136}, Case{1000, 1500, 960}})
        EXPECT_FLOAT_EQ(AppDelegate::designHeightForFrame(c.w, c.h), c.design) << c.w << "x" << c.h;
}

TEST_F(Application, KitBannerWinsWhenItHasAnAd) {
    installHost();
    // The refresh tells the application that the kit has an ad, which makes the kit's banner the
    // one to show. Its own calls are cleared so that only those of setAdView are compared.
    app.onZenoAdsBannerAdRefreshed(true);
    kit.calls.clear();
    app.setAdView(true, nullptr);
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"parent", "kit show", "host hide"}));
    kit.calls.clear();
    // Losing the kit's ad while the banner is visible swaps the two at once, without another
    // setAdView: the host's banner is shown before the kit's is hidden.
    app.onZenoAdsBannerAdRefreshed(false);
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"host show", "kit hide"}));
    EXPECT_EQ(app.getCurrentAdType(), 2);
}

TEST_F(Application, UnknownAdTypeUsesTheHostBanner) {
    installHost();
    // No refresh has come yet, so neither banner has been chosen. Hiding still has to reach both
    // sides, the host first.
    app.setAdView(false, nullptr);
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"parent", "host hide", "kit hide"}));
}

TEST_F(Application, AdPositionCodesMapToKitModes) {
    installHost();
    struct Case { int code; const char* mode; };
    // Code 1 keeps its number, 2 becomes mode 5, and both 3 and 0 end as mode 2. The host receives
    // the code itself, not the kit's mode, and after the kit.
    for (const Case& c : {Case{1, "mode 1"}, Case{2, "mode 5"}, Case{3, "mode 2"}, Case{0, "mode 2"}}) {
        kit.calls.clear();
        app.setAdPos(c.code);
        EXPECT_EQ(kit.calls, (std::vector<std::string>{c.mode, "host pos " + std::to_string(c.code)})) << c.code;
    }
}

TEST_F(Application, MissingHostMethodsLogTheirLineAndDoNothing) {
    // installHost is left out on purpose: with no method registered each call must come back
    // normally, and the query must answer false.
    app.setPlatformAdVisible(true);
    app.showPlatformInterAd();
    app.trackEvent("sel_role");
    EXPECT_FALSE(app.isInstallApp("com.example.game"));
    EXPECT_TRUE(logged("Ad error"));
    EXPECT_TRUE(logged("intAd error"));
    // The success line must stay away, since a failed call that also logged it would look like an
    // ad that was shown.
    EXPECT_FALSE(logged("show intAd"));
    EXPECT_TRUE(logged("Tracking error"));
}

TEST_F(Application, HostCallsCarryTheirArguments) {
    std::vector<HostBridge::Value> seen;
    HostBridge::getInstance().registerMethod(HostBridge::kHostClass, "trackEvent",
                                             "(Ljava/lang/String;Ljava/lang/String;I)V", [&](const auto& args) {
                                                 seen = args;
                                                 return HostBridge::Value{};
                                             });
    HostBridge::getInstance().registerMethod(HostBridge::kHostClass, "isInstallApp", "(Ljava/lang/String;)Z",
                                             [](const auto& args) {
                                                 return HostBridge::Value{std::get<std::string>(args[0]) == "a.b"};
                                             });
    // The host's order differs from the caller's: the number is the second argument here but
    // arrives last, after both strings, as the signature (String, String, int) asks.
    app.trackEventWithParams("unlock", 3, "tool=dj_yj");
    // An ASSERT rather than an EXPECT, because the lines below index `seen` and would read past
    // its end if the host had not been called.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::get<std::string>(seen[0]), "unlock");
    EXPECT_EQ(std::get<std::string>(seen[1]), "tool=dj_yj");
    EXPECT_EQ(std::get<int>(seen[2]), 3);
    EXPECT_TRUE(app.isInstallApp("a.b"));
    EXPECT_FALSE(app.isInstallApp("c.d"));
    // A method registered under another signature is not the one the game calls.
    HostBridge::getInstance().registerMethod(HostBridge::kHostClass, "showInterAdView", "(I)V",
                                             [](const auto&) { return HostBridge::Value{}; });
    app.showPlatformInterAd();
    EXPECT_TRUE(logged("intAd error"));
}

TEST_F(Application, LaunchOpensTheLogoOnTheDesignResolution) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto* director = eng::Director::getInstance();
    EXPECT_EQ(director->getDesignResolutionSize(), eng::Size(640, 1136));
    EXPECT_EQ(director->getResolutionPolicy(), eng::ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    ASSERT_NE(director->getRunningScene(), nullptr);
    // The cast gives null for any other screen as well as for none, so this checks both that a
    // screen is open and that it is the logo.
    EXPECT_NE(dynamic_cast<UILogo*>(GameManager::getInstance()->getCurrentScreen()), nullptr);
    const auto& paths = eng::FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_NE(paths.back().find("ImgRes"), std::string::npos);
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", -1), 0);
    EXPECT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(Application, LaunchWithMusicOffStartsThenPausesIt) {
    // The player's data is set up and the music switched off before launch, so that launch finds
    // the stored choice.
    TRUserData::initUserData();
    TRUserData::setMusicLockStutas("", false);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto* audio = eng::AudioEngine::getInstance();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    // The first request must still be to play, although nothing is heard at the end: the track is
    // started and then paused, which leaves it ready to resume. The check for an empty log guards
    // front().
    ASSERT_FALSE(audio->getRequestLog().empty());
    EXPECT_EQ(audio->getRequestLog().front().op, eng::AudioOp::PlayMusic);
}

TEST_F(Application, BackgroundPausesTheEngine) {
    app.applicationDidEnterBackground();
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    app.applicationWillEnterForeground();
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
}

// The English play-through put 474 full-screen ads in front of a child, one at nearly every
// Home press. Two of them are at least the deployment's gap of play time apart.
TEST_F(Application, FullScreenAdsKeepTheGapOfPlayTime) {
    int host = 0;
    HostBridge::getInstance().registerMethod(HostBridge::kHostClass, "showInterAdView", "()V", [&host](const auto&) {
        ++host;
        return HostBridge::Value{};
    });
    // Either the host or the kit may serve a request, so the two counts are added and the test
    // doesn't depend on which one is chosen.
    auto shownSoFar = [&] { return host + static_cast<int>(std::count(kit.calls.begin(), kit.calls.end(), "kit full")); };
    ASSERT_FLOAT_EQ(KitSettings::getInstance().interstitialMinGap(), 180.0f);
    struct Step { float after; bool shown; };
    // Seconds since the previous ask: the first shows, then nothing until 180 s after it.
    const Step steps[] = {{0, true}, {1, false}, {100, false}, {78, false}, {2, true}, {179.5f, false}, {0.5f, true}};
    for (const Step& s : steps) {
        // Counted from the first ad, the asks fall at 1, 101, 179 and 181 s, and only the last is
        // shown. From there 179.5 s is refused and exactly 180 s is shown, so the limit itself
        // counts as enough and a refused ask does not restart the wait.
        ctx().step(s.after);
        int before = shownSoFar();
        logLines.clear();
        app.showInterAD();
        EXPECT_EQ(shownSoFar() - before, s.shown ? 1 : 0) << "after " << s.after;
        EXPECT_EQ(logged("full-screen ad skipped"), !s.shown) << "after " << s.after;
    }
    // A paused game (in the background) does not wait out the gap.
    app.applicationDidEnterBackground();
    // If these 500 s counted, the gap of 180 would be long over and the next ask would show an ad.
    ctx().step(500);
    app.applicationWillEnterForeground();
    int before = shownSoFar();
    app.showInterAD();
    EXPECT_EQ(shownSoFar(), before);

    // The variable is needed only while reload() reads it, so it is unset straight after. The
    // value 0 stays in the settings until the reload at the end of the test.
    setenv("MIRABEL_INTERSTITIAL_MIN_GAP", "0", 1);
    KitSettings::getInstance().reload();
    unsetenv("MIRABEL_INTERSTITIAL_MIN_GAP");
    // No time passes between the three asks, so even the smallest gap above 0 would refuse the
    // later ones.
    for (int i = 0; i < 3; ++i) app.showInterAD();
    EXPECT_EQ(shownSoFar(), before + 3) << "a gap of 0 shows every one";
    // The settings object outlives the test and the fixture does not reset it. Without this
    // reload, later tests in the same process would run with a gap of 0.
    KitSettings::getInstance().reload();
}
