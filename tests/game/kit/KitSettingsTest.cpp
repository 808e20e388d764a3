/*
 * Checks how the kit's server origins and the gap between full-screen ads are worked out from a
 * settings file, environment variables and the offline flag. The tests write files or set
 * variables, then read through settings(), which reloads the singleton first, so a change shows in
 * the very next expectation. Environment and launch options belong to the process, so TearDown
 * puts them back.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/FileUtils.h"

#include "game/kit/KitFixture.h"
#include "game/kit/KitSettings.h"
#include "game/services/LaunchOptions.h"

namespace {
class KitSettingsTest : public KitFixture {
protected:
    // The kit's own state is cleared before the base fixture tears down, so a variable set here
    // cannot leak into the next test.
    void TearDown() override {
        launchOptions().offline = false;
        for (const char* v : {"MIRABEL_KIT_FEED", "MIRABEL_KIT_UPDATE", "MIRABEL_INTERSTITIAL_MIN_GAP"}) unsetenv(v);
        KitFixture::TearDown();
    }
    KitSettings& settings() {
        KitSettings::getInstance().reload();
        return KitSettings::getInstance();
    }
};

TEST_F(KitSettingsTest, NothingConfiguredMeansNoServer) {
    for (int s = 0; s < KitSettings::kServerCount; ++s)
        EXPECT_FALSE(settings().isConfigured(static_cast<KitSettings::Server>(s))) << s;
}

TEST_F(KitSettingsTest, FileThenEnvironmentThenOffline) {
    writeAll(dataPath(KitSettings::kFileName),
             "# local servers\nserver = http://127.0.0.1:9000/\nfeed=http://127.0.0.1:9001 # the feed\n"
             "update = file:///etc\nnonsense line\n");
    // The trailing slash is dropped from the origin. HouseAds has no line of its own in this file,
    // so it takes the common "server" value.
    EXPECT_EQ(settings().origin(KitSettings::HouseAds), "http://127.0.0.1:9000");
    EXPECT_EQ(settings().origin(KitSettings::Feed), "http://127.0.0.1:9001");
    // Not a web origin: refused, and it does not fall back to the common server either.
    EXPECT_EQ(settings().origin(KitSettings::Update), "");
    EXPECT_TRUE(logged("'update' is not an http(s) origin"));

    // The environment wins over the file for a valid line (feed) and for a refused one (update).
    setenv("MIRABEL_KIT_FEED", "https://feeds.example", 1);
    setenv("MIRABEL_KIT_UPDATE", "http://127.0.0.1:9002", 1);
    EXPECT_EQ(settings().origin(KitSettings::Feed), "https://feeds.example");
    EXPECT_EQ(settings().origin(KitSettings::Update), "http://127.0.0.1:9002");

    logLines.clear();
    launchOptions().offline = true;
    for (int s = 0; s < KitSettings::kServerCount; ++s)
        EXPECT_FALSE(settings().isConfigured(static_cast<KitSettings::Server>(s))) << s;
    // The loop reloads the settings once per server, yet the offline line may appear only once.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(), [](const std::string& l) { return l.find("offline") != std::string::npos; }), 1);
}

// The user's config folder is read first; without the file there, the data folder's counts.
TEST_F(KitSettingsTest, ConfigFolderFirstThenTheDataFolder) {
    writeAll(dataPath(KitSettings::kFileName), "server = http://127.0.0.1:9000\n");
    std::filesystem::create_directories(dataPath("config"));
    eng::FileUtils::getInstance()->setConfigPath(dataPath("config"));
    EXPECT_EQ(settings().origin(KitSettings::Feed), "http://127.0.0.1:9000");
    writeAll(dataPath("config/") + KitSettings::kFileName, "feed = http://127.0.0.1:9005\n");
    EXPECT_EQ(settings().origin(KitSettings::Feed), "http://127.0.0.1:9005");
    // The two files are not merged: once the config folder has one, the "server" line in the data
    // folder no longer counts.
    EXPECT_EQ(settings().origin(KitSettings::HouseAds), "");
    eng::FileUtils::getInstance()->setConfigPath("");
    EXPECT_EQ(settings().origin(KitSettings::HouseAds), "http://127.0.0.1:9000");
}

// The gap between full-screen ads: the file, then the environment; offline keeps it; a value
// that is not a number of seconds keeps the default, with a line.
TEST_F(KitSettingsTest, InterstitialGapFromFileOrEnvironment) {
    EXPECT_FLOAT_EQ(settings().interstitialMinGap(), KitSettings::kDefaultInterstitialMinGap);
    writeAll(dataPath(KitSettings::kFileName), "interstitial-min-gap = 45\n");
    EXPECT_FLOAT_EQ(settings().interstitialMinGap(), 45.0f);
    launchOptions().offline = true;
    EXPECT_FLOAT_EQ(settings().interstitialMinGap(), 45.0f);
    struct Case { const char* env; float gap; bool complains; };
    // A bad variable gives the default of 180, not the 45 still standing in the file. Zero and
    // fractions are valid; "12s" fails for its tail, and 1e30 is refused although it reads as a
    // number.
    for (const Case& c : {Case{"0", 0.0f, false}, Case{"600.5", 600.5f, false}, Case{"-1", 180.0f, true},
                          Case{"nan", 180.0f, true}, Case{"12s", 180.0f, true}, Case{"1e30", 180.0f, true}}) {
        // Without this, the complaint of an earlier case would satisfy logged() for a later one.
        logLines.clear();
        setenv("MIRABEL_INTERSTITIAL_MIN_GAP", c.env, 1);
        EXPECT_FLOAT_EQ(settings().interstitialMinGap(), c.gap) << c.env;
        EXPECT_EQ(logged("interstitial-min-gap"), c.complains) << c.env;
    }
}
}  // namespace
