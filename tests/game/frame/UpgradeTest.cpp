/*
 * Runs content updates end to end against a local HTTP server: a signed manifest and a zip are
 * published, one launch's update is driven to its outcome, and then search paths, stored version,
 * files and log are checked. The public key and the server address reach the game through
 * environment variables, which take effect when the kit settings are reloaded. launchUpdate plays
 * one start of the game, and nextLaunch plays a new process that finds the earlier downloads still
 * on disk. Whether the title screen loads between two launches decides if downloaded content is
 * kept.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UpdateManifest.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/GameFixture.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/BaseNode.h"
#include "game/frame/Upgrade.h"
#include "game/kit/KitSettings.h"
#include "game/services/TRUserData.h"
#include "support/TestHttpServer.h"
#include "support/ZipBuilder.h"

namespace {
namespace fs = std::filesystem;

class UpgradeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(server.ok());
        // A fixed seed gives the same key pair on each run. publish signs with it, and the
        // matching public key is handed to the game below.
        seed_.fill(9);
        eng::crypto::Ed25519Key pub;
        ASSERT_TRUE(eng::crypto::ed25519PublicKey(seed_, pub));
        setenv("MIRABEL_UPDATE_PUBLIC_KEY", eng::crypto::toHex(pub).c_str(), 1);
        setenv("MIRABEL_KIT_UPDATE", server.url("").c_str(), 1);
        KitSettings::getInstance().reload();
        eng::Director::getInstance()->runWithScene(GameManager::scene());
    }
    void TearDown() override {
        Upgrade::destroyInstance();
        eng::HttpClient::destroyInstance();
        unsetenv("MIRABEL_UPDATE_PUBLIC_KEY");
        unsetenv("MIRABEL_KIT_UPDATE");
        // Reloaded after the variables are gone, so the next test does not inherit this server's
        // address.
        KitSettings::getInstance().reload();
        GameFixture::TearDown();
    }
    // Size and hash are taken from the finished zip, so the manifest can be filled in and signed
    // only after the package is built. Calling this again offers another version under the same
    // two paths.
    void publish(const std::string& version, const std::vector<testsupport::ZipEntry>& files) {
        std::string zip = testsupport::buildZip(files);
        eng::UpdateManifest m;
        m.version = *eng::ContentVersion::parse(version);
        m.size = zip.size();
        m.sha256 = eng::crypto::sha256(zip.data(), zip.size());
        server.ok(Upgrade::kVersionPath, *m.sign(seed_));
        server.ok(Upgrade::kPackagePath, zip, "application/zip");
    }
    // One launch's update, run to its outcome.
    void launchUpdate(const char* outcomeLine) {
        // Cleared first, so that logged() answers for this launch alone; the tests that loop over
        // launches depend on it.
        logLines.clear();
        Upgrade::getInstance()->init(KitSettings::getInstance().origin(KitSettings::Update));
        // Takes turns between waiting on the manager and stepping one frame until the line
        // appears. The limit of 500 rounds, about 8.3 s of game time at 60 steps a second, turns a
        // missing outcome into a failure that prints the whole log instead of a hang.
        for (int i = 0; i < 500 && !logged(outcomeLine); ++i) {
            if (auto* m = Upgrade::currentAssetManager()) m->waitForOutcome(0.02);
            ctx().step(1.0f / 60.0f);
        }
        std::string all;
        for (auto& l : logLines) all += l + "\n";
        ASSERT_TRUE(logged(outcomeLine)) << outcomeLine << "\n" << all;
    }
    // What a new process starts with: packaged search paths, no update manager yet.
    void nextLaunch() {
        // Saved before the reset and put back after it, so the new launch looks for downloads in
        // the same folder as the last one.
        std::string writable = eng::FileUtils::getInstance()->getWritablePath();
        Upgrade::destroyInstance();
        eng::FileUtils::reset();
        eng::FileUtils::getInstance()->setWritablePath(writable);
    }
    std::string downloadDir() { return eng::FileUtils::getInstance()->getWritablePath() + "download"; }
    bool downloadInFront() {
        auto& paths = eng::FileUtils::getInstance()->getSearchPaths();
        // lexically_normal removes doubled slashes and dots but keeps a trailing slash, so the
        // front path must end in one to match.
        return !paths.empty() && fs::path(paths.front()).lexically_normal() == fs::path(downloadDir() + "/").lexically_normal();
    }
    // Judges the title by whether its play button is in the tree, which fails when the layout
    // cannot be read. Tests also call this for its effect: downloaded content with which the title
    // has shown is kept at the next launch.
    bool titleLoads() {
        GameManager::getInstance()->execute(EXECUTE_HEAD);
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, GameManager::getInstance()->getCurrentScreen(), "Button_Play");
        return !found.empty();
    }

    size_t packageRequests() {
        size_t n = 0;
        // The comparison adds 0 or 1, so this counts package downloads and leaves out requests for
        // the manifest.
        for (auto& r : server.requests()) n += r.path == Upgrade::kPackagePath;
        return n;
    }
    std::string storedVersion() { return eng::UserDefault::getInstance()->getStringForKey(TRUserData::kContentVersion, ""); }

    testsupport::TestHttpServer server;
    eng::crypto::Ed25519Key seed_;
};

TEST_F(UpgradeTest, NoNetworkStillPutsTheDownloadFolderFirst) {
    setenv("MIRABEL_KIT_UPDATE", ("http://127.0.0.1:" + std::to_string(testsupport::TestHttpServer::refusedPort())).c_str(), 1);
    // SetUp has already loaded the settings with the test server's address, so a changed variable
    // needs another reload.
    KitSettings::getInstance().reload();
    launchUpdate("network error");
    EXPECT_TRUE(downloadInFront());
    EXPECT_TRUE(logged("Path: " + downloadDir()));
}

TEST_F(UpgradeTest, NoServerConfiguredAsksNothing) {
    unsetenv("MIRABEL_KIT_UPDATE");
    KitSettings::getInstance().reload();
    launchUpdate("network error");
    EXPECT_TRUE(downloadInFront());
    // The outcome line is the same as for a failed connection; the empty request list is what
    // shows that no server was contacted.
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(UpgradeTest, SameVersionIsNoNewVersion) {
    publish(Upgrade::kPackagedVersion, {{"Config/x.txt", "x"}});
    launchUpdate("no new version");
    EXPECT_TRUE(downloadInFront());
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey(TRUserData::kContentVersion));
}

TEST_F(UpgradeTest, SuccessOverridesAPackagedFileAndStoresTheVersion) {
    // Read first to prove that the package has a file of this name. After the update the same
    // relative name gives the downloaded text, because the download folder is searched first.
    std::string packaged = eng::FileUtils::getInstance()->getStringFromFile("ZenoBase/AppConfig.xml");
    ASSERT_FALSE(packaged.empty());
    publish("1.2.0", {{"ZenoBase/AppConfig.xml", "<AppConfig/>"}});
    launchUpdate("download success");
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey(TRUserData::kContentVersion, ""), "1.2.0");
    EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile("ZenoBase/AppConfig.xml"), "<AppConfig/>");
}

TEST_F(UpgradeTest, ContentThatNeverReachesTheTitleIsSetAsideNextLaunch) {
    publish("1.3.0", {{"UIFile/UIHead.csb", "{ this is not a layout"}});
    launchUpdate("download success");
    EXPECT_FALSE(titleLoads());

    // Next launches: packaged search paths again, the same package still offered. It is set
    // aside once, never fetched again, and the packaged content is used.
    for (int launch = 0; launch < 3; ++launch) {
        nextLaunch();
        // Counted afresh for each launch, so the check below means that this launch did not fetch
        // the package again.
        size_t before = packageRequests();
        launchUpdate("no new version");
        // Comparing with launch == 0 demands the message at the first launch and its absence at
        // the other two.
        EXPECT_EQ(logged("set aside: the last launch with it did not reach the title screen"), launch == 0);
        EXPECT_FALSE(logged("download success"));
        EXPECT_EQ(packageRequests(), before);
        EXPECT_TRUE(downloadInFront());
        EXPECT_TRUE(titleLoads());
        // No earlier download exists to go back to, so no content version remains stored.
        EXPECT_EQ(storedVersion(), "");
    }

    // A good update after that is used and, once the title shows, trusted.
    publish("1.4.0", {{"Config/extra.txt", "new"}});
    launchUpdate("download success");
    EXPECT_TRUE(titleLoads());
    nextLaunch();
    // The same version is offered again, so the outcome is no new version, and reading "new" below
    // shows that the kept download is still in use after a restart.
    publish("1.4.0", {{"Config/extra.txt", "new"}});
    launchUpdate("no new version");
    EXPECT_FALSE(logged("set aside"));
    EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile("Config/extra.txt"), "new");
}
// A broken update after a good one: the good download comes back, and the broken version is
// not fetched again at later launches.
TEST_F(UpgradeTest, SetAsideGoesBackToTheLastGoodDownload) {
    publish("1.3.0", {{"Config/extra.txt", "good"}});
    launchUpdate("download success");
    EXPECT_TRUE(titleLoads());
    nextLaunch();
    // The package changes extra.txt along with the layout, so reading "good" later shows that the
    // other files went back too, not just the layout that failed.
    publish("1.4.0", {{"Config/extra.txt", "broken"}, {"UIFile/UIHead.csb", "{ this is not a layout"}});
    launchUpdate("download success");
    EXPECT_FALSE(titleLoads());

    for (int launch = 0; launch < 3; ++launch) {
        nextLaunch();
        size_t before = packageRequests();
        // 1.4.0 is newer than the restored 1.3.0 and is still on offer, yet it is turned down at
        // all three launches: the rejection outlasts the launch that made it.
        launchUpdate("no new version");
        EXPECT_EQ(logged("back to downloaded content 1.3.0"), launch == 0);
        EXPECT_EQ(packageRequests(), before);
        EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile("Config/extra.txt"), "good");
        EXPECT_EQ(storedVersion(), "1.3.0");
        EXPECT_TRUE(titleLoads());
    }

    // Another version is tried as usual.
    nextLaunch();
    publish("1.5.0", {{"Config/extra.txt", "newer"}});
    launchUpdate("download success");
    EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile("Config/extra.txt"), "newer");
    EXPECT_EQ(storedVersion(), "1.5.0");
}

// A crash between the two renames of the folder switch left the previous content in
// download.old and no download folder: the launch puts it back before anything else.
TEST_F(UpgradeTest, InterruptedFolderSwitchIsUndoneAtLaunch) {
    std::string old = downloadDir() + ".old";
    fs::create_directories(old + "/Config");
    eng::FileUtils::getInstance()->writeStringToFile("previous", old + "/Config/extra.txt");
    eng::FileUtils::getInstance()->writeStringToFile("1.2.0", old + "/" + eng::AssetUpdateManager::kVersionRecord);
    // A half-filled staging folder is left as well; its "half" text must not be what the game
    // reads afterwards.
    fs::create_directories(downloadDir() + ".staging/Config");
    eng::FileUtils::getInstance()->writeStringToFile("half", downloadDir() + ".staging/Config/extra.txt");
    ASSERT_FALSE(fs::exists(downloadDir()));

    // With no server to reach, the content found below can only have come from the old folder.
    setenv("MIRABEL_KIT_UPDATE", ("http://127.0.0.1:" + std::to_string(testsupport::TestHttpServer::refusedPort())).c_str(), 1);
    KitSettings::getInstance().reload();
    launchUpdate("network error");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile("Config/extra.txt"), "previous");
    // The version comes back with the folder, from the record file written into it above.
    EXPECT_EQ(Upgrade::currentAssetManager()->getVersion(), "1.2.0");
}
}  // namespace
