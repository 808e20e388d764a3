/*
 * Drives the title screen by dispatching touches and back-key events, then checks positions,
 * stored settings, opened pages and the screen that follows. The fixture prepares the user data
 * and swaps the URL opener for one that records; a screen case then calls open() and moves time on
 * with wait(), because the entrance and the button squashes take time. Nodes are looked up by name
 * below the title, so the pointers hold only while that screen lives. The layout suite reuses the
 * fixture with two frame heights and two languages and compares world boxes.
 */
#include <algorithm>
#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/AppDelegate.h"
#include "game/frame/BaseNode.h"
#include "game/screens/UIHead.h"
#include "game/screens/UISelRole.h"
#include "game/services/LocaLanguage.h"
#include "game/services/TRUserData.h"
#include "game/GameFixture.h"

namespace {
class TitleScreen : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The opener captures this fixture, so TearDown has to take it out again; left in place it
        // would write into a destroyed object. Returning true reports the page as opened.
        eng::Device::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        TRUserData::initUserData();
    }
    void TearDown() override {
        eng::Device::setUrlOpener(nullptr);
        GameFixture::TearDown();
    }
    // The scene has to run before EXECUTE_HEAD puts the title into it. The result is null if the
    // current screen is not a UIHead.
    UIHead* open() {
        eng::Director::getInstance()->runWithScene(GameManager::scene());
        GameManager::getInstance()->execute(EXECUTE_HEAD);
        return dynamic_cast<UIHead*>(GameManager::getInstance()->getCurrentScreen());
    }
    eng::Node* find(UIHead* head, const char* name) {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, head, name);
        return found.empty() ? nullptr : found.front();
    }
    void tap(eng::Node* node) {
        // The centre is converted at the moment of the tap, so a button that is still flying or
        // scaling is hit where it is now.
        eng::Vec2 p = node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, p);
        d->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, p);
    }
    void pressBack() {
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchKey(eng::KeyCode::KEY_BACK, true);
        d->dispatchKey(eng::KeyCode::KEY_BACK, false);
    }
    AppDelegate app;
    std::vector<std::string> opened;
};
}  // namespace

TEST(TitleVersion, MiddleNumberShowsTheFreeGemsButton) {
    struct Case { const char* version; bool visible; };
    // The second number decides, whatever follows it: "0.3" shows the button with two parts, and
    // 12 counts as well as 1. A zero there, a missing second number or unreadable text hides it.
    for (const Case& c : {Case{"1.1.1", true}, Case{"1.0.5", false}, Case{"2", false}, Case{"0.3", true},
                          Case{"garbage", false}, Case{"", false}, Case{"1.12.0", true}})
        EXPECT_EQ(UIHead::freeGemsVisibleForVersion(c.version), c.visible) << c.version;
}

TEST_F(TitleScreen, TitleAndCornerButtonsFlyIn) {
    UIHead* head = open();
    ASSERT_NE(head, nullptr);
    // Play starts hidden and appears during the entrance, so this is checked before any time
    // passes.
    EXPECT_FALSE(find(head, "Button_Play")->isVisible());
    wait(1.5f);
    eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    struct Case { const char* name; eng::Vec2 target; };
    // The targets are measured from the window's edges: in a window 640 wide, Button_Free rests at
    // x = 570 and Button_Rate at x = 490.
    for (const Case& c : {Case{"Button_Music", {70, win.height - 70}}, Case{"Button_Free", {win.width - 70, win.height - 70}},
                          Case{"Button_Mini", {150, 70}}, Case{"Button_Rate", {win.width - 150, 70}}})
        EXPECT_TRUE(find(head, c.name)->getPosition().fuzzyEquals(c.target, 0.01f)) << c.name;
    eng::Node* play = find(head, "Button_Play");
    EXPECT_TRUE(play->isVisible());
    EXPECT_FLOAT_EQ(play->getScale(), 1.0f);
    EXPECT_TRUE(find(head, "Start_Sub")->isVisible());
    // The panel may be up to 5 units either side of 80% of the visible height; the extra 0.01
    // absorbs rounding.
    EXPECT_NEAR(find(head, "Panel_Title")->getPositionY(), visible.height * 0.8f, 5.01f);
    EXPECT_TRUE(logged("title: content version 1.1.1"));
    EXPECT_TRUE(find(head, "Button_Free")->isVisible());
}

TEST_F(TitleScreen, StoredVersionWithoutMinorHidesFreeGems) {
    // The version is stored before open(), because the button's visibility is checked with no wait
    // after the title is built.
    eng::UserDefault::getInstance()->setStringForKey("current-version-codezd", "1.0.3");
    UIHead* head = open();
    EXPECT_FALSE(find(head, "Button_Free")->isVisible());
}

TEST_F(TitleScreen, MusicButtonTwiceReturnsToTheFirstStateAndStoresIt) {
    UIHead* head = open();
    wait(1.5f);
    auto* music = dynamic_cast<eng::ui::Widget*>(find(head, "Button_Music"));
    auto* audio = eng::AudioEngine::getInstance();
    tap(music);
    // The second argument is the opposite of the expected answer, here and after the second tap,
    // so a call that merely handed it back would fail.
    EXPECT_FALSE(TRUserData::getMusicLockStutas("", true));
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    // The button refuses touches while its squash runs. The second tap therefore waits until it is
    // enabled again, or it would be lost.
    EXPECT_FALSE(music->isTouchEnabled());
    wait(0.7f);
    EXPECT_TRUE(music->isTouchEnabled());
    tap(music);
    wait(0.7f);
    EXPECT_TRUE(TRUserData::getMusicLockStutas("", false));
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    int clicks = 0;
    // Adding the comparison counts one for a matching request. The log holds requests, so a click
    // counts even though the first tap turns the effects volume to zero.
    for (const auto& r : audio->getRequestLog()) clicks += r.file == "Sound/btn_click.wav";
    EXPECT_EQ(clicks, 2);
}

TEST_F(TitleScreen, BackOpensTheQuitDialogOnlyOnTheSecondPress) {
    UIHead* head = open();
    pressBack();
    EXPECT_TRUE(head->isBackKeyArmed());
    EXPECT_FALSE(logged("quit dialog"));
    pressBack();
    // This message stands in for the dialog: it shows that the second press got as far as asking
    // for one.
    EXPECT_TRUE(logged("no kit attached: no quit dialog"));
    // Coming back from the arcade disarms it again.
    head->miniGamesCallBack(-1);
    EXPECT_FALSE(head->isBackKeyArmed());
    // The earlier message contains "quit dialog" too, so the lines are cleared before checking
    // that the next press only arms again.
    logLines.clear();
    pressBack();
    EXPECT_FALSE(logged("quit dialog"));
}

TEST_F(TitleScreen, RateOpensTheStorePageAndPlayOpensThePatientSelection) {
    UIHead* head = open();
    wait(1.5f);
    tap(find(head, "Button_Rate"));
    wait(0.7f);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("id=com.zeno.games.mirabel"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);

    auto* play = dynamic_cast<eng::ui::Widget*>(find(head, "Button_Play"));
    tap(play);
    wait(0.7f);
    EXPECT_NE(dynamic_cast<UISelRole*>(GameManager::getInstance()->getCurrentScreen()), nullptr);
}

// The touch stops the entrance; the button must still end where it belongs.
TEST_F(TitleScreen, ButtonsTappedMidEntranceEndAtTheirRestingPlace) {
    UIHead* head = open();
    eng::Size win = eng::Director::getInstance()->getWinSize();
    // The corner buttons fly from 0.25 s to 0.75 s; Play zooms in from 0.25 s to 0.85 s.
    wait(0.5f);
    eng::Node* music = find(head, "Button_Music");
    eng::Node* play = find(head, "Button_Play");
    // Play zooms in on the spot, so its position halfway through the entrance is already its
    // resting place.
    eng::Vec2 playRest = play->getPosition();
    // Play leads on to the selection, which frees the title: the buttons are held for the checks.
    eng::RefPtr<eng::Node> keepMusic(music), keepPlay(play);
    // These two checks prove that the entrance is still under way; had it finished, the rest of
    // the test would pass without testing anything. At 0.5 s the corner buttons are halfway and
    // Play is about 40% through its zoom.
    ASSERT_FALSE(music->getPosition().fuzzyEquals({70, win.height - 70}, 1.0f));
    ASSERT_GT(play->getScale(), 1.05f);
    // Checked before the squashes end: Play's then leads to the patient selection, which
    // replaces the title.
    tap(music);
    tap(play);
    // No time has passed since the tap, so the touch itself must have put the scale right.
    EXPECT_FLOAT_EQ(play->getScale(), 1.0f);
    wait(0.3f);
    EXPECT_TRUE(music->getPosition().fuzzyEquals({70, win.height - 70}, 0.01f));
    EXPECT_TRUE(play->getPosition().fuzzyEquals(playRest, 0.01f));
}

namespace {
// Two opposite corners give the box of a node that is not rotated. Taking the minimum and the
// absolute difference keeps the size positive when the node or a parent is mirrored.
eng::Rect worldBox(eng::Node* node) {
    eng::Size s = node->getContentSize();
    eng::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
// The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 100 and 100 to
// 200 fail at 100 < 100.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}
}  // namespace

// Captions, characters, the gift and the title keep clear of each other in both frame
// shapes and both languages.
class TitleLayout : public TitleScreen, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(TitleLayout, NothingOverlaps) {
    const auto [height, lang] = GetParam();
    // The language has to be settled before open(), since the title picks its pictures while it is
    // built. The reset drops the instance that may already hold another language.
    eng::Device::setLanguageOverride(lang);
    LocaLanguage::reset();
    LocaLanguage::getInstance()->initLanguage();
    ASSERT_TRUE(ctx().app().setFrameSize(640, height));
    // With the width fixed at 640 and the design height equal to the frame's, both shapes are laid
    // out at a scale of 1.
    eng::Director::getInstance()->setDesignResolutionSize(640, float(height), eng::ResolutionPolicy::FIXED_WIDTH);
    UIHead* head = open();
    wait(1.5f);
    eng::Node* panel = find(head, "Panel_Title");
    ASSERT_FALSE(panel->getChildren().empty());
    // The title picture is the panel's last child. Its box is taken after the entrance, as are the
    // others, so resting places are compared.
    const eng::Rect title = worldBox(panel->getChildren().back());
    auto box = [&](const char* name) { return worldBox(find(head, name)); };
    const std::pair<const char*, eng::Rect> pairs[][2] = {
        {{"Sprite_Mini", box("Sprite_Mini")}, {"Sprite_Girl", box("Sprite_Girl")}},
        {{"Sprite_Rate", box("Sprite_Rate")}, {"Sprite_Wizard", box("Sprite_Wizard")}},
        {{"Sprite_Free", box("Sprite_Free")}, {"Sprite_Icon", box("Sprite_Icon")}},
        {{"title", title}, {"Button_Music", box("Button_Music")}},
        {{"title", title}, {"Button_Free", box("Button_Free")}},
        {{"title", title}, {"Sprite_Free", box("Sprite_Free")}},
        {{"Button_Play", box("Button_Play")}, {"Sprite_Girl", box("Sprite_Girl")}},
        {{"Button_Play", box("Button_Play")}, {"Sprite_Wizard", box("Sprite_Wizard")}},
    };
    for (const auto& p : pairs)
        EXPECT_FALSE(overlap(p[0].second, p[1].second)) << p[0].first << " and " << p[1].first << " overlap";
    eng::Device::setLanguageOverride("");
}

// Four runs: the heights 960 and 1136, each in English and in Chinese.
INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, TitleLayout,
                         ::testing::Values(std::pair{960, "en"}, std::pair{960, "zh"}, std::pair{1136, "en"},
                                           std::pair{1136, "zh"}));
