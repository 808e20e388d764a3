/*
 * Drives the desktop host through the calls the game makes on its AppDelegate, then checks what
 * comes out: log lines, gallery files, opened links, and dialogs or ads over the running scene. A
 * fixture test installs the host with the options it needs before acting through `app`, because
 * the host is a shared singleton that TearDown uninstalls again. Results are read from
 * DesktopHost, from disk, from the `opened` list, or by looking up an overlay by name in the
 * running scene. The link wording is also tested without the fixture, through a plain function.
 */
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <rapidjson/document.h>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "engine/platform/DurableFile.h"
#include "game/host/DesktopHost.h"
#include "game/host/HostFiles.h"
#include "game/host/HostOverlays.h"
#include "game/host/ParentalGate.h"
#include "engine/scene/Label.h"
#include "game/services/LocaLanguage.h"
#include "game/GameFixture.h"

namespace {
class Host : public GameFixture {
protected:
    // The last argument of setenv replaces a value already set in the session, so saved photos
    // land in the test's own data folder and not in the user's pictures.
    void SetUp() override {
        GameFixture::SetUp();
        ::setenv("XDG_PICTURES_DIR", dataPath("pictures").c_str(), 1);
        // Links are recorded instead of launching a browser; returning true reports each one as
        // opened. The lambda holds `this`, so it must not outlive the fixture.
        eng::Device::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // The overlay lookup goes through the running scene without a null check, so a scene has
        // to be running before a test body starts.
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
    }
    void TearDown() override {
        DesktopHost::getInstance().uninstall();
        // Drops the lambda that points at this fixture before the fixture is destroyed.
        eng::Device::setUrlOpener(nullptr);
        ::unsetenv("XDG_PICTURES_DIR");
        GameFixture::TearDown();
    }
    void install(bool overlays, bool demoAds = false) {
        DesktopHost::Options options;
        options.drawOverlays = overlays;
        options.demoAds = demoAds;
        DesktopHost::getInstance().install(options);
    }
    // Gives null when no overlay of that name is up, which the tests use as the sign that a dialog
    // or ad has closed.
    eng::Node* overlay(const char* name) { return eng::Director::getInstance()->getRunningScene()->getChildByName(name); }
    // Depth-first search that includes the root itself; the first match wins. A null root gives
    // null, so it can be called directly on the result of overlay() even when nothing is shown.
    static eng::Node* findBelow(eng::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (eng::Node* child : root->getChildren())
            if (eng::Node* found = findBelow(child, name)) return found;
        return nullptr;
    }

    AppDelegate app;
    // The links that reached the opener, in order; a link still waiting behind the gate is not in
    // here.
    std::vector<std::string> opened;
};

// A file that cannot be opened gives an empty list, not an error, and a last line without a
// newline still counts as a line.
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
    // The quotes in the name test the escaping: written raw, they would end the JSON string early
    // and the line would not parse as an object.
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
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // save reads them.
    std::ofstream(photo) << "png bytes";
    app.saveImageToPhotos(photo);
    std::string copy = dataPath("pictures") + "/Mirabel/GamePic_1.png";
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(readLines(copy), (std::vector<std::string>{"png bytes"}));
    // The game reuses its file names; the gallery keeps the earlier photo.
    std::ofstream(photo) << "newer bytes";
    // The name GamePic_1.png is now taken in the gallery, so the second copy becomes
    // GamePic_1-1.png.
    app.saveImageToPhotos(photo);
    EXPECT_EQ(readLines(copy), (std::vector<std::string>{"png bytes"}));
    EXPECT_EQ(readLines(dataPath("pictures") + "/Mirabel/GamePic_1-1.png"), (std::vector<std::string>{"newer bytes"}));
    // A source that does not exist is only logged; the call reports nothing back to the game.
    app.saveImageToPhotos(dataPath("missing.png"));
    EXPECT_TRUE(logged("host: cannot save"));
}

// A copy goes through a temporary renamed into place; what a crash left half-written is
// removed at the next start, and nothing else in the folder is touched.
TEST_F(Host, AFailedGalleryCopyLeavesNothingAndLeftoverTemporariesGo) {
    install(false);
    std::string photo = dataPath("GamePic_4.png");
    std::ofstream(photo) << "png bytes";
    const std::string gallery = dataPath("pictures") + "/Mirabel";
    // The hook answers with an error number to make a file call fail, or 0 to let it through. Here
    // only "write" fails, as on a full disk.
    eng::durable::setFileCallHook([](const char* call) { return std::string(call) == "write" ? ENOSPC : 0; });
    app.saveImageToPhotos(photo);
    eng::durable::setFileCallHook(nullptr);
    EXPECT_TRUE(logged("host: cannot save"));
    EXPECT_TRUE(std::filesystem::is_empty(gallery));

    // Two of these should go, GamePic_4.png.tmp and GamePic_5.png.tmp. GamePic_6.png is a finished
    // picture, and settings.store.tmp is a temporary but not of a picture.
    for (const char* name : {"GamePic_4.png.tmp", "GamePic_5.png.tmp", "GamePic_6.png", "settings.store.tmp"})
        std::ofstream(gallery + "/" + name) << "half";
    // A directory whose name fits the pattern must survive: only files are removed.
    std::filesystem::create_directories(gallery + "/folder.png.tmp");
    EXPECT_EQ(HostFiles::removeLeftoverPictureTemporaries(gallery), 2);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(gallery)) left.push_back(entry.path().filename());
    // directory_iterator promises no order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"GamePic_6.png", "folder.png.tmp", "settings.store.tmp"}));
    EXPECT_EQ(HostFiles::removeLeftoverPictureTemporaries(dataPath("no-such-folder")), 0);
}

TEST_F(Host, InstalledAppsComeFromTheListFile) {
    install(false);
    EXPECT_FALSE(app.isInstallApp("com.zeno.games.other"));
    // The list may hold comment lines and blank lines, and spaces around an id are ignored.
    std::ofstream(DesktopHost::installedAppsPath()) << "# apps this desktop pretends to have\n\n com.zeno.games.other \n";
    EXPECT_TRUE(app.isInstallApp("com.zeno.games.other"));
    // Ids match whole: the start of a listed id is not enough.
    EXPECT_FALSE(app.isInstallApp("com.zeno.games"));
}

TEST_F(Host, LinksWaitForTheGrownUpsGate) {
    install(false);
    app.openRateUS();
    ASSERT_TRUE(DesktopHost::getInstance().isGateOpen());
    EXPECT_TRUE(opened.empty());
    // A refusal must also forget the link. If it stayed queued, the later yes would open it as
    // well and `opened` would hold two entries.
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
    eng::Node* hold = findBelow(overlay(HostOverlays::kGateName), ParentalGate::kHoldName);
    eng::Node* bar = findBelow(overlay(HostOverlays::kGateName), ParentalGate::kBarName);
    ASSERT_NE(hold, nullptr);
    ASSERT_NE(bar, nullptr);
    wait(0.3f);  // the dialog pops in
    // Touches are dispatched in world coordinates, so the middle of the button is converted from
    // its own space first.
    eng::Vec2 centre = hold->convertToWorldSpace({hold->getContentSize().width / 2, hold->getContentSize().height / 2});
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Let go too early: nothing opens.
    dispatcher->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, centre);
    wait(1.0f);
    // The hold is a scheduled callback on the bar, so its key shows whether a hold is being
    // counted.
    EXPECT_TRUE(bar->isScheduled(ParentalGate::kHoldKey));
    dispatcher->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, centre);
    EXPECT_FALSE(bar->isScheduled(ParentalGate::kHoldKey));
    // With the second already held this makes four, so a count that went on after the release
    // would have opened the link by now.
    wait(3.0f);
    EXPECT_TRUE(opened.empty());
    dispatcher->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, centre);
    wait(3.1f);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a"}));
    // The gate goes as soon as the hold completes, while the finger is still down; the release
    // below arrives after it is gone.
    EXPECT_EQ(overlay(HostOverlays::kGateName), nullptr);
    dispatcher->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, centre);
}

// The gate says where a link goes in the game's language, never the link itself.
TEST_F(Host, GateDescribesTheLinkInWordsInBothLanguages) {
    struct Case {
        const char* lang;
        const char* url;
        const char* words;
    };
    const Case cases[] = {
        {"en", "market://details?id=com.zeno.games.mirabel", "the store page"},
        {"en", "https://Example.org/very/long/path?with=query", "a web page: example.org"},
        {"zh", "market://details?id=com.zeno.games.mirabel", "应用商店页面"},
        {"zh", "http://user@games.example.org:8080/x", "网页：games.example.org"},
    };
    for (const Case& c : cases) {
        // The override has to be in place before the language table is dropped and loaded again,
        // or the new table would not follow it.
        eng::Device::setLanguageOverride(c.lang);
        LocaLanguage::reset();
        LocaLanguage::getInstance()->initLanguage();
        install(true, true);
        app.openURL(c.url);
        // A missing gate, a missing node and a node that is not a label all end as null here, so
        // one check covers them.
        auto* message = dynamic_cast<eng::Label*>(findBelow(overlay(HostOverlays::kGateName), ParentalGate::kMessageName));
        ASSERT_NE(message, nullptr) << c.url;
        const std::string text = message->getString();
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
        EXPECT_EQ(text.find("://"), std::string::npos) << "no raw link: " << text;
        // A visible key would mean that its text was not found in the language table.
        EXPECT_EQ(text.find("Text_Gate"), std::string::npos) << "every text is in the table: " << text;
        // Closes this round's gate, so that the next round reads the message of its own link.
        DesktopHost::getInstance().answerGate(false);
    }
    eng::Device::setLanguageOverride("");
}

TEST(GateLinks, HostIsTheOnlyPartOfAWebLinkShown) {
    // Stands for the language table: it returns the key itself, except for the web text, which
    // needs a %s for the host. The expected words therefore show which text was chosen.
    auto keys = [](const std::string& key) { return key == "Text_Gate_Web" ? std::string("web: %s") : key; };
    struct Case {
        const char* url;
        const char* words;
    };
    for (const Case& c : {Case{"market://details?id=x", "Text_Gate_Store"}, Case{"https://a.example.org", "web: a.example.org"},
                          Case{"HTTPS://x.org/p#frag", "web: x.org"}, Case{"https://trusted.org@evil.example/", "web: evil.example"},
                          Case{"ftp://files.example.org", "Text_Gate_Other"}, Case{"javascript:alert(1)", "Text_Gate_Other"}})
        EXPECT_EQ(ParentalGate::describeLink(c.url, keys), c.words) << c.url;
}

// The gate is the top dialog: the back key cancels it and goes no further.
TEST_F(Host, BackKeyCancelsTheGateBeforeTheScreenHearsIt) {
    install(true);
    int heardBelow = 0;
    auto* below = eng::EventListenerKeyboard::create();
    below->onKeyReleased = [&heardBelow](eng::KeyCode, eng::Event*) { ++heardBelow; };
    eng::Node* screen = eng::Node::create();
    eng::Director::getInstance()->getRunningScene()->addChild(screen);
    // Ties the listener to a node in the scene, so it stands for a game screen lying under the
    // gate.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, screen);
    app.openURL("https://example.org/a");
    ASSERT_TRUE(DesktopHost::getInstance().isGateOpen());
    auto* d = eng::Director::getInstance()->getEventDispatcher();
    d->dispatchKey(eng::KeyCode::KEY_BACK, true);
    d->dispatchKey(eng::KeyCode::KEY_BACK, false);
    EXPECT_FALSE(DesktopHost::getInstance().isGateOpen());
    EXPECT_EQ(overlay(HostOverlays::kGateName), nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(heardBelow, 0);
    // The listener counts releases, so a release alone is enough to show that keys get through
    // again.
    d->dispatchKey(eng::KeyCode::KEY_BACK, false);
    EXPECT_EQ(heardBelow, 1) << "with the gate closed the screen hears the key again";
}

TEST_F(Host, DemoAdsDrawBannerAndInterstitialOverTheGame) {
    install(true, true);
    app.setPlatformAdVisible(true);
    ASSERT_NE(overlay(HostOverlays::kBannerName), nullptr);
    EXPECT_FLOAT_EQ(overlay(HostOverlays::kBannerName)->getPositionY(), 0);
    app.setPlatformAdVisible(false);
    EXPECT_EQ(overlay(HostOverlays::kBannerName), nullptr);

    app.showPlatformInterAd();
    EXPECT_TRUE(logged("show intAd"));
    EXPECT_TRUE(DesktopHost::getInstance().isInterstitialShown());
    // Nobody taps the ad: it closes by itself after about three seconds.
    wait(3.1f);
    EXPECT_FALSE(DesktopHost::getInstance().isInterstitialShown());
}

// Back over the full-screen ad closed nothing and went to the screen under it (leaving the
// title or a treatment behind the ad); it closes the ad first, as the gate does.
TEST_F(Host, BackKeyClosesTheInterstitialBeforeTheScreenHearsIt) {
    install(true, true);
    int heardBelow = 0;
    auto* below = eng::EventListenerKeyboard::create();
    below->onKeyReleased = [&heardBelow](eng::KeyCode, eng::Event*) { ++heardBelow; };
    eng::Node* screen = eng::Node::create();
    eng::Director::getInstance()->getRunningScene()->addChild(screen);
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, screen);
    app.showPlatformInterAd();
    // Without an ad up, the key would rightly reach the screen and the count below would prove
    // nothing.
    ASSERT_TRUE(DesktopHost::getInstance().isInterstitialShown());
    auto* d = eng::Director::getInstance()->getEventDispatcher();
    d->dispatchKey(eng::KeyCode::KEY_BACK, true);
    d->dispatchKey(eng::KeyCode::KEY_BACK, false);
    EXPECT_FALSE(DesktopHost::getInstance().isInterstitialShown());
    EXPECT_EQ(heardBelow, 0);
}

TEST_F(Host, StandInAdsSpeakTheGamesLanguage) {
    // Every word the overlay shows, one label a line.
    auto words = [](auto&& self, eng::Node* node) -> std::string {
        if (!node) return {};
        std::string out;
        if (auto* label = dynamic_cast<eng::Label*>(node)) out = label->getString() + "\n";
        // A lambda cannot refer to itself by name, so it is handed in as `self` to walk the
        // children.
        for (eng::Node* child : node->getChildren()) out += self(self, child);
        return out;
    };
    struct Case { const char* lang; const char* banner; const char* full; };
    for (const Case& c : {Case{"en", "banner ad", "tap to close"}, Case{"zh", "横幅广告", "点击关闭"}}) {
        eng::Device::setLanguageOverride(c.lang);
        LocaLanguage::reset();
        LocaLanguage::getInstance()->initLanguage();
        install(true, true);
        app.setPlatformAdVisible(true);
        app.showPlatformInterAd();
        std::string banner = words(words, overlay(HostOverlays::kBannerName));
        std::string full = words(words, overlay(HostOverlays::kInterstitialName));
        EXPECT_NE(banner.find(c.banner), std::string::npos) << c.lang << ": " << banner;
        EXPECT_NE(full.find(c.full), std::string::npos) << c.lang << ": " << full;
        app.setPlatformAdVisible(false);
        // Lets the full-screen ad run out before the host is uninstalled and the next language
        // starts.
        wait(3.1f);
        DesktopHost::getInstance().uninstall();
    }
    eng::Device::setLanguageOverride("");
}

// A player on the desktop saw grey stand-ins for an ad network that is not there. By default,
// and with the overlays off, the calls are recorded and nothing is drawn.
TEST_F(Host, WithoutDemoAdsNothingCoversTheGame) {
    struct Case { bool overlays, demoAds; };
    // The two options are needed together: demo ads without overlays draw nothing either.
    for (const Case& c : {Case{true, false}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::to_string(c.overlays) + std::to_string(c.demoAds));
        install(c.overlays, c.demoAds);
        app.setPlatformAdVisible(true);
        app.setPlatformAdPos(1);
        app.showPlatformInterAd();
        // The banner's state follows the game's request even though nothing is drawn, while the
        // full-screen ad does not count as shown.
        EXPECT_TRUE(DesktopHost::getInstance().isBannerShown());
        EXPECT_FALSE(DesktopHost::getInstance().isInterstitialShown());
        EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getChildrenCount(), 0u);
        // One record for each of the three calls above, in order, so index 2 is the full-screen
        // ad. The count holds in each round only because the record starts empty again after the
        // reinstall.
        ASSERT_EQ(DesktopHost::getInstance().calls().size(), 3u);
        EXPECT_EQ(DesktopHost::getInstance().calls()[2].name, "showInterAdView");
        DesktopHost::getInstance().uninstall();
    }
}
