#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <rapidjson/document.h>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/host/DesktopHost.h"
#include "game/host/HostOverlays.h"
#include "game/GameFixture.h"

namespace {
class Host : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ::setenv("XDG_PICTURES_DIR", dataPath("pictures").c_str(), 1);
        eng::Device::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
    }
    void TearDown() override {
        DesktopHost::getInstance().uninstall();
        eng::Device::setUrlOpener(nullptr);
        ::unsetenv("XDG_PICTURES_DIR");
        GameFixture::TearDown();
    }
    void install(bool overlays) {
        DesktopHost::Options options;
        options.drawOverlays = overlays;
        DesktopHost::getInstance().install(options);
    }
    eng::Node* overlay(const char* name) { return eng::Director::getInstance()->getRunningScene()->getChildByName(name); }

    AppDelegate app;
    std::vector<std::string> opened;
};

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST_F(Host, TrackedEventsAreAppendedAsJsonLines) {
    install(false);
    app.trackEvent("sel_role");
    app.trackEventWithParams("unlock \"tool\"", 2, "id=3");
    auto lines = readLines(DesktopHost::eventsLogPath());
    ASSERT_EQ(lines.size(), 2u);
    rapidjson::Document doc;
    doc.Parse(lines[1].c_str());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_STREQ(doc["name"].GetString(), "unlock \"tool\"");
    EXPECT_STREQ(doc["params"].GetString(), "id=3");
    EXPECT_EQ(doc["value"].GetInt(), 2);
    EXPECT_GT(doc["time"].GetDouble(), 1.7e9);
}

TEST_F(Host, PhotosAreCopiedIntoThePicturesFolder) {
    install(false);
    std::string photo = dataPath("GamePic_1.png");
    std::ofstream(photo) << "png bytes";
    app.saveImageToPhotos(photo);
    std::string copy = dataPath("pictures") + "/Mirabel/GamePic_1.png";
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(readLines(copy), (std::vector<std::string>{"png bytes"}));
    // The game reuses its file names; the gallery keeps the earlier photo.
    std::ofstream(photo) << "newer bytes";
    app.saveImageToPhotos(photo);
    EXPECT_EQ(readLines(copy), (std::vector<std::string>{"png bytes"}));
    EXPECT_EQ(readLines(dataPath("pictures") + "/Mirabel/GamePic_1-1.png"), (std::vector<std::string>{"newer bytes"}));
    app.saveImageToPhotos(dataPath("missing.png"));
    EXPECT_TRUE(logged("host: cannot save"));
}

TEST_F(Host, InstalledAppsComeFromTheListFile) {
    install(false);
    EXPECT_FALSE(app.isInstallApp("com.zeno.games.other"));
    std::ofstream(DesktopHost::installedAppsPath()) << "# apps this desktop pretends to have\n\n com.zeno.games.other \n";
    EXPECT_TRUE(app.isInstallApp("com.zeno.games.other"));
    EXPECT_FALSE(app.isInstallApp("com.zeno.games"));
}

TEST_F(Host, LinksWaitForTheGrownUpsGate) {
    install(false);
    app.openRateUS();
    ASSERT_TRUE(DesktopHost::getInstance().isGateOpen());
    EXPECT_TRUE(opened.empty());
    DesktopHost::getInstance().answerGate(false);
    EXPECT_TRUE(opened.empty());
    app.openURL("https://example.org/game");
    DesktopHost::getInstance().answerGate(true);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/game"}));
    EXPECT_FALSE(DesktopHost::getInstance().isGateOpen());
}

TEST_F(Host, HoldingTheGateButtonForThreeSecondsOpensTheLink) {
    install(true);
    app.openURL("https://example.org/a");
    ASSERT_NE(overlay(HostOverlays::kGateName), nullptr);
    eng::Node* hold = overlay(HostOverlays::kGateName)->getChildren()[0]->getChildByName(HostOverlays::kGateHoldName);
    ASSERT_NE(hold, nullptr);
    eng::Vec2 centre = hold->convertToWorldSpace({hold->getContentSize().width / 2, hold->getContentSize().height / 2});
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Let go too early: nothing opens.
    dispatcher->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, centre);
    wait(1.0f);
    eng::Node* fill = hold->getChildByName("ParentalGate_HoldFill");
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->getContentSize().width, hold->getContentSize().width / 3, 3.0f);
    dispatcher->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, centre);
    EXPECT_EQ(hold->getChildByName("ParentalGate_HoldFill"), nullptr);
    wait(3.0f);
    EXPECT_TRUE(opened.empty());
    dispatcher->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, centre);
    wait(3.1f);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a"}));
    EXPECT_EQ(overlay(HostOverlays::kGateName), nullptr);
    dispatcher->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, centre);
}

TEST_F(Host, BannerAndInterstitialAreDrawnOverTheGame) {
    install(true);
    app.setPlatformAdVisible(true);
    ASSERT_NE(overlay(HostOverlays::kBannerName), nullptr);
    EXPECT_FLOAT_EQ(overlay(HostOverlays::kBannerName)->getPositionY(), 0);
    app.setPlatformAdVisible(false);
    EXPECT_EQ(overlay(HostOverlays::kBannerName), nullptr);

    app.showPlatformInterAd();
    EXPECT_TRUE(logged("show intAd"));
    EXPECT_TRUE(DesktopHost::getInstance().isInterstitialShown());
    wait(3.1f);
    EXPECT_FALSE(DesktopHost::getInstance().isInterstitialShown());
}

TEST_F(Host, WithoutOverlaysNothingCoversTheGame) {
    install(false);
    app.setPlatformAdVisible(true);
    app.showPlatformInterAd();
    EXPECT_TRUE(DesktopHost::getInstance().isBannerShown());
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getChildrenCount(), 0u);
    ASSERT_EQ(DesktopHost::getInstance().calls().size(), 2u);
    EXPECT_EQ(DesktopHost::getInstance().calls()[1].name, "showInterAdView");
}
