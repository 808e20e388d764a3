#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/FileUtils.h"

#include "game/app/LaunchOptions.h"
#include "game/kit/KitFixture.h"
#include "game/kit/KitSettings.h"

namespace {
class KitSettingsTest : public KitFixture {
protected:
    void TearDown() override {
        launchOptions().offline = false;
        for (const char* v : {"MIRABEL_KIT_FEED", "MIRABEL_KIT_UPDATE"}) unsetenv(v);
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
    EXPECT_EQ(settings().origin(KitSettings::HouseAds), "http://127.0.0.1:9000");
    EXPECT_EQ(settings().origin(KitSettings::Feed), "http://127.0.0.1:9001");
    // Not a web origin: refused, and it does not fall back to the common server either.
    EXPECT_EQ(settings().origin(KitSettings::Update), "");
    EXPECT_TRUE(logged("'update' is not an http(s) origin"));

    setenv("MIRABEL_KIT_FEED", "https://feeds.example", 1);
    setenv("MIRABEL_KIT_UPDATE", "http://127.0.0.1:9002", 1);
    EXPECT_EQ(settings().origin(KitSettings::Feed), "https://feeds.example");
    EXPECT_EQ(settings().origin(KitSettings::Update), "http://127.0.0.1:9002");

    logLines.clear();
    launchOptions().offline = true;
    for (int s = 0; s < KitSettings::kServerCount; ++s)
        EXPECT_FALSE(settings().isConfigured(static_cast<KitSettings::Server>(s))) << s;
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
    EXPECT_EQ(settings().origin(KitSettings::HouseAds), "");
    eng::FileUtils::getInstance()->setConfigPath("");
    EXPECT_EQ(settings().origin(KitSettings::HouseAds), "http://127.0.0.1:9000");
}
}  // namespace
