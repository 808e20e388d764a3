/*
 * Runs the title screen. The title drops in first, and its landing starts the entrances of the
 * corner buttons and of Play, which then keep small idle motions going. Touches go through
 * onButtonEnded, which looks the name up in a shared table, plays the squash and runs the table's
 * action only while this screen is still in front. leaving_ lets one of Play and Mini act at a
 * time, and backArmed_ makes the back key need two presses.
 */
#include "game/screens/UIHead.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "game/arcade/miniGameShared.h"
#include "game/frame/BaseNode.h"
#include "game/frame/GameManager.h"
#include "game/frame/HostCalls.h"
#include "game/frame/ScreenFront.h"
#include "game/frame/UIReward.h"
#include "game/frame/Upgrade.h"
#include "game/kit/UIPromote.h"
#include "game/screens/ArcadeOpener.h"
#include "game/screens/UISelRole.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"

namespace {
constexpr const char* kLayout = "UIFile/UIHead.csb";
constexpr const char* kEyes[] = {"girl_l_eye", "girl_r_eye", "sor_l_eye", "sor_r_eye"};

ENG_ASSET_FILES(kHeadFiles, kLayout, "ImgRes/English_Head.plist", "ImgRes/Chinese_Head.plist",
                TRMusicPlay::kBackgroundMusic, TRMusicPlay::kButtonClick);
ENG_ASSET_NODES(kHeadNodes, kLayout, "Panel_Title", "Button_Play", "Button_Music", "Button_Free", "Button_Mini",
                "Button_Rate", "Sprite_Mini", "Sprite_Rate", "Sprite_Free", "Sprite_Icon", "Start_Sub",
                "girl_l_eye", "girl_r_eye", "sor_l_eye", "sor_r_eye");
ENG_ASSET_FRAMES(kEnglishHeadFrames, "ImgRes/English_Head.plist", "pt_title.png", "pt_music_1.png",
                 "pt_music_2.png", "pt_an_mini_en.png", "pt_an_rate_en.png", "pt_an_more_en.png",
                 "pt_an_mini_cn.png", "pt_an_rate_cn.png", "pt_an_more_cn.png", "pt_an_more_1.png",
                 "pt_an_more_2.png", "pt_an_more_3.png", "pt_an_more_4.png", "pt_an_more_5.png",
                 "pt_an_more_6.png", "ui_zs.png");
ENG_ASSET_FRAMES(kChineseHeadFrames, "ImgRes/Chinese_Head.plist", "pt_title.png", "pt_music_1.png",
                 "pt_music_2.png", "pt_an_mini_en.png", "pt_an_rate_en.png", "pt_an_more_en.png",
                 "pt_an_mini_cn.png", "pt_an_rate_cn.png", "pt_an_more_cn.png", "pt_an_more_1.png",
                 "pt_an_more_2.png", "pt_an_more_3.png", "pt_an_more_4.png", "pt_an_more_5.png",
                 "pt_an_more_6.png", "ui_zs.png");

constexpr const char* kMusicOnFrame = "pt_music_1.png";
constexpr const char* kMusicOffFrame = "pt_music_2.png";

// Every language type other than "Chinese" gets the English captions.
std::string languageSuffix() { return LocaLanguage::getInstance()->getLanguageType() == "Chinese" ? "cn" : "en"; }

// Puts the suffix into a pattern such as pt_an_mini_%s.png, giving pt_an_mini_en.png; text beyond
// 127 characters is cut.
std::string withSuffix(const char* pattern, const std::string& suffix) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, suffix.c_str());
    return buf;
}

eng::FiniteTimeAction* sineOutMove(float seconds, eng::Vec2 target) {
    return eng::EaseSineOut::create(eng::MoveTo::create(seconds, target));
}
}  // namespace

// Works out three limits and takes the larger of the first two, capped by the third. On 640 by
// 1136 with a title of 600 by 300, passing below the corner buttons allows 0.615, fitting between
// them 0.617 and staying under the caption 0.815, so the title is scaled to 0.617.
float UIHead::titleScale(eng::Size visible, eng::Size title) {
    // The bobbing title never reaches the corner buttons (centred 70 from the top, about
    // 60 across half): it shrinks only as much as it must, either to pass below them or to
    // fit between them, whichever leaves it bigger. Between them hangs the free-gems
    // caption (30 high across half), which the title always passes below.
    constexpr float kCornerBottom = 70 + 60, kCaptionBottom = 70 + 30, kCornerInner = 135, kBob = 5;
    // An empty title would divide by zero below, so it keeps its full scale.
    if (title.width <= 0 || title.height <= 0) return 1.0f;
    // The 0.8 is the height createTitleAnimate lets the title land at; the two have to change
    // together.
    const float centre = visible.height * 0.8f, half = title.height * 0.5f;
    const float below = (visible.height - kCornerBottom - kBob - centre) / half;
    // Takes 135 off each side for the corner buttons: 640 wide leaves 370 for the title.
    const float between = (visible.width - 2 * kCornerInner) / title.width;
    const float underCaption = (visible.height - kCaptionBottom - kBob - centre) / half;
    // The title is never enlarged. On a very short screen the limits turn negative, as at a height
    // of 500 where the room under the caption is -5, and the lower bound of 0.1 takes over.
    return std::clamp(std::min(std::max(below, between), underCaption), 0.1f, 1.0f);
}

// Only the middle number decides: "1.1.1" shows the button, "2.0.5" hides it. Parts that cannot be
// read stay 0, so an empty or shortened version such as "3" hides it too.
bool UIHead::freeGemsVisibleForVersion(const std::string& version) {
    int major = 0, minor = 0, patch = 0;
    std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &patch);
    return minor != 0;
}

namespace {
// The language type goes into the file name as it is, so each type needs a sheet of that name:
// "Chinese" gives ImgRes/Chinese_Head.plist.
std::string headSheet() { return "ImgRes/" + LocaLanguage::getInstance()->getLanguageType() + "_Head.plist"; }
}  // namespace

void UIHead::preloadResources() {
    eng::SpriteFrameCache::getInstance()->preloadSpriteFramesWithFile(headSheet());
    eng::ui::LayoutLoader::preloadResources(kLayout);
}

void UIHead::onCreate(void*) {
    // Has to come before initLayer, which asks for frames of this sheet by name, such as
    // pt_title.png.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(headSheet());
    // Play and the arcade lead on from here: their pictures decode while the title plays.
    UISelRole::preloadResources();
    preloadArcadeFromMenu();
    initLayer();
    if (HostCalls* app = HostCalls::getInstance()) app->setAdView(false, this);
}

void UIHead::initLayer() {
    // A freshly built title starts with the back key unarmed, so the first press only arms it.
    backArmed_ = false;
    layout_ = LoadUIFile(kLayout, true);
    if (!layout_) return;
    addChild(layout_);
    Upgrade::onTitleReached();
    setCascadeColorEnabled(true);
    setColor(eng::Color3B::BLACK);

    // Hidden until the title has landed; createStartInAnimate shows it at the start of its own
    // entrance.
    if (eng::Node* play = layout_->findWithByName("Button_Play")) play->setVisible(false);
    createTitleAnimate();

    if (auto* music = layout_->findWithByName<eng::ui::Button>("Button_Music")) {
        // Music counts as on until the player has switched it.
        bool on = TRUserData::getMusicLockStutas(TRUserData::kMusic, true);
        music->loadTextureNormal(on ? kMusicOnFrame : kMusicOffFrame, eng::ui::Widget::TextureResType::PLIST);
    }

    std::string suffix = languageSuffix();
    static constexpr std::pair<const char*, const char*> kCaptions[] = {
        {"Sprite_Mini", "pt_an_mini_%s.png"}, {"Sprite_Rate", "pt_an_rate_%s.png"}, {"Sprite_Free", "pt_an_more_%s.png"}};
    for (const auto& [node, pattern] : kCaptions)
        if (auto* sprite = layout_->findWithByName<eng::Sprite>(node)) sprite->setSpriteFrame(withSuffix(pattern, suffix));

    // With no stored version the default has a middle number of 1, so the free gems button is
    // shown.
    std::string version = eng::UserDefault::getInstance()->getStringForKey(TRUserData::kContentVersion, "1.1.1");
    eng::logInfo("title: content version %s", version.c_str());
    bool freeVisible = freeGemsVisibleForVersion(version);
    if (eng::Node* free = layout_->findWithByName("Button_Free")) free->setVisible(freeVisible);
    if (freeVisible) {
        if (eng::Node* icon = layout_->findWithByName("Sprite_Icon")) {
            icon->setScale(1.3333f);
            icon->runAction(eng::RepeatForever::create(PlumeHelper::createAnimate("pt_an_more_%d.png", 1, 6, 0.5f)));
        }
    }
}

// Brings the title in from above and sets the characters' eyes moving. The menu buttons and Play
// enter only from the landing callback, so a layout without Panel_Title would show neither
// entrance.
void UIHead::createTitleAnimate() {
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    if (eng::Node* panel = layout_->findWithByName("Panel_Title")) {
        eng::Size size = panel->getContentSize();
        // Half the panel's height above the top edge, so the panel starts just out of sight.
        panel->setPosition(visible.width * 0.5f, visible.height + size.height * 0.5f);
        eng::Sprite* title = eng::Sprite::createWithSpriteFrameName("pt_title.png");
        if (title) {
            title->setPosition(size.width * 0.5f, size.height * 0.5f);
            title->setScale(titleScale(visible, title->getContentSize()));
            panel->addChild(title);
        }
        eng::Vec2 target(panel->getPositionX(), visible.height * 0.8f);
        panel->runAction(eng::Sequence::create({sineOutMove(0.25f, target), eng::CallFunc::create([this, panel] {
            createMenuAnimate();
            createStartInAnimate();
            // Starts only after landing, as the relative bob would otherwise work against the move
            // to the target. Its 5 units are the kBob that titleScale leaves room for.
            panel->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::MoveBy::create(2.0f, {0, 5}), eng::MoveBy::create(2.0f, {0, -5})})));
        })}));
    }
    // The characters look right, then left, then ahead.
    for (const char* name : kEyes) {
        eng::Node* eye = layout_->findWithByName(name);
        if (!eye) continue;
        // The resting place is taken once and each move is absolute, so the eyes come back to the
        // same point after every 7.8 s round and do not drift.
        eng::Vec2 p = eye->getPosition();
        eye->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(3.0f), eng::MoveTo::create(0.3f, p + eng::Vec2(10, 0)), eng::DelayTime::create(1.6f),
             eng::MoveTo::create(0.6f, p + eng::Vec2(-10, 0)), eng::DelayTime::create(2.0f), eng::MoveTo::create(0.3f, p)})));
    }
}

// Puts the button at its target plus the offset and slides it home in 0.5 s; runEntrance is also
// told the target, the place where the button has to end up.
void UIHead::placeMenuButton(const char* name, eng::Vec2 target, eng::Vec2 offset) {
    eng::Node* button = layout_->findWithByName(name);
    if (!button) return;
    button->setPosition(target + offset);
    PlumeHelper::runEntrance(button, sineOutMove(0.5f, target), target);
}

// Each offset starts the button's centre outside the window: the music button begins at x = 70 -
// 100 = -30, and the two lower ones at y = -30.
void UIHead::createMenuAnimate() {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    placeMenuButton("Button_Music", {70, win.height - 70}, {-100, 0});
    placeMenuButton("Button_Free", {win.width - 70, win.height - 70}, {100, 0});
    placeMenuButton("Button_Mini", {150, 70}, {0, -100});
    placeMenuButton("Button_Rate", {win.width - 150, 70}, {0, -100});
}

void UIHead::onNotify(unsigned id, void* data) {
    if (id != GameManager::kNotifyFrameResized || !layout_) return;
    const float shift = static_cast<GameManager::FrameResized*>(data)->topShift();
    // Only these two hang from the top edge, so only they follow it; the lower buttons are placed
    // from the bottom.
    for (const char* name : {"Button_Music", "Button_Free"})
        PlumeHelper::moveWithFrame(layout_->findWithByName(name), {0, shift});
}

// Play drops from five times its size and settles in 0.6 s through six scale steps of 0.1 s. The
// idle motions are started halfway, after the third step.
void UIHead::createStartInAnimate() {
    eng::Node* play = layout_->findWithByName("Button_Play");
    if (!play) return;
    play->setScale(5.0f);
    play->setVisible(true);
    auto afterLanding = eng::CallFunc::create([this, play] {
        if (eng::Node* sub = layout_->findWithByName("Start_Sub")) {
            sub->setVisible(true);
            // Made visible but fully transparent, so that it fades in during its first turn.
            sub->setOpacity(0);
            sub->runAction(eng::Sequence::create(
                {eng::Spawn::create({eng::RotateBy::create(0.25f, 360), eng::FadeTo::create(0.25f, 255)}),
                 eng::CallFunc::create([sub] {
                     // Begins after the first turn has ended: two full turns in 0.6 s, then a wait
                     // of 3 s, for as long as the node keeps its actions.
                     sub->runAction(eng::RepeatForever::create(
                         eng::Sequence::create({eng::DelayTime::create(3.0f), eng::RotateBy::create(0.6f, 720)})));
                 })}));
        }
        // The first rebound waits 3 s, long after the remaining 0.3 s of scaling, so the two do
        // not pull at the scale together.
        play->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::DelayTime::create(3.0f), PlumeHelper::createReboundAnimate()})));
    });
    // Play does not travel, so its present position is also given as its target.
    PlumeHelper::runEntrance(
        play,
        eng::Sequence::create({eng::ScaleTo::create(0.1f, 0.85f), eng::ScaleTo::create(0.1f, 1.2f),
                               eng::ScaleTo::create(0.1f, 0.925f), afterLanding, eng::ScaleTo::create(0.1f, 1.1f),
                               eng::ScaleTo::create(0.1f, 0.975f), eng::ScaleTo::create(0.1f, 1.0f)}),
        play->getPosition());
}

void UIHead::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button) return;
    onButtonEnded(button, name);
}

namespace {
void reenable(const eng::WeakPtr<eng::ui::Widget>& button) {
    if (auto* b = button.get()) b->setTouchEnabled(true);
}
}  // namespace

// Built at the first call and shared by every title screen, which is why the actions are handed
// the screen and the button as weak pointers and capture neither.
const std::map<std::string, UIHead::ButtonAction>& UIHead::buttonActions() {
    static const std::map<std::string, ButtonAction> actions = {
        {"Button_Play", [](const eng::WeakPtr<UIHead>& self, const eng::WeakPtr<eng::ui::Widget>& button) {
             // May destroy this screen, so nothing after it touches the screen or the button
             // without asking the weak pointers again.
             GameManager::getInstance()->execute(EXECUTE_SELROLE);
             // Still here when the next screen could not open: keep Play usable.
             if (self.get() && GameManager::getInstance()->getCurrentScreen() == self.get()) {
                 self.get()->leaving_ = false;
                 reenable(button);
             }
         }},
        {"Button_Music", [](const eng::WeakPtr<UIHead>&, const eng::WeakPtr<eng::ui::Widget>& button) {
             // The switch itself was already made in onButtonEnded when the touch ended; all that
             // is left is to give the button its touch back.
             reenable(button);
         }},
        {"Button_Rate", [](const eng::WeakPtr<UIHead>&, const eng::WeakPtr<eng::ui::Widget>& button) {
             if (HostCalls* app = HostCalls::getInstance()) app->openURL(kRateUrl);
             reenable(button);
         }},
        {"Button_Mini", [](const eng::WeakPtr<UIHead>& self, const eng::WeakPtr<eng::ui::Widget>& button) {
             // Released before the arcade opens, so Play and Mini answer again when the player is
             // back on the title.
             if (self.get()) self.get()->leaving_ = false;
             if (self.get()) self.get()->openMiniGames();
             reenable(button);
         }},
        {"Button_Free", [](const eng::WeakPtr<UIHead>& self, const eng::WeakPtr<eng::ui::Widget>& button) {
             UIHead* head = self.get();
             eng::ui::Widget* b = button.get();
             if (!head || !b) return;
             UIPromote* dialog = UIPromote::create(nullptr);
             if (!dialog) return;
             // The dialog grows from the button's middle, turned into world space: for a button of
             // 120 by 120 that is its local point (60, 60).
             dialog->createInAnimate(b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height / 2}));
             head->addChild(dialog);
         }},
    };
    return actions;
}

// Takes a finished touch from name to action. Sound, music switch and touch lock happen at once,
// while the table's action waits for the squash; a name that is not in the table does nothing, not
// even the click.
void UIHead::onButtonEnded(eng::ui::Widget* button, const std::string& name) {
    auto it = buttonActions().find(name);
    if (it == buttonActions().end()) return;
    bool navigates = name == "Button_Play" || name == "Button_Mini";
    // While Play's squash is still running a tap on Mini is ignored, and the other way round, so
    // two screens cannot be opened at once.
    if (navigates && leaving_) return;
    if (navigates) leaving_ = true;

    TRMusicPlay::playButtonClickSound();
    if (name == "Button_Music") toggleMusic(button);
    // Free keeps its touch because its action has no step that would turn it on again; the other
    // actions each do that themselves.
    if (name != "Button_Free") button->setTouchEnabled(false);
    eng::WeakPtr<UIHead> self(this);
    eng::WeakPtr<eng::ui::Widget> weakButton(button);
    // Runs in place of the action when the screen is not in front: it undoes leaving_ and the
    // touch lock, without which Play and Mini would stay dead.
    auto dropped = [self, weakButton] {
        if (self.get()) self.get()->leaving_ = false;
        reenable(weakButton);
    };
    ButtonAction action = it->second;
    PlumeHelper::pressButton(button, ScreenFront::whileInFront(this, [action, self, weakButton] { action(self, weakButton); },
                                                               dropped));
}

void UIHead::toggleMusic(eng::ui::Widget* widget) {
    auto* button = dynamic_cast<eng::ui::Button*>(widget);
    // Holds the state before the tap, so everything below uses its opposite: from on, the music is
    // switched off, the picture becomes pt_music_2.png and false is stored.
    bool on = TRUserData::getMusicLockStutas(TRUserData::kMusic, true);
    TRMusicPlay::applyMusicSwitch(!on);
    if (button) button->loadTextureNormal(on ? kMusicOffFrame : kMusicOnFrame, eng::ui::Widget::TextureResType::PLIST);
    TRUserData::setMusicLockStutas(TRUserData::kMusic, !on);
}

void UIHead::openMiniGames() {
    // The arcade may answer after this title has gone; the answer is then dropped.
    eng::WeakPtr<UIHead> self(this);
    openArcadeFromMenu([self](int result) {
        if (UIHead* head = self.get()) head->miniGamesCallBack(result);
    });
}

// Handles the two answers of the arcade: -1 when it closes, which brings the title music back and
// disarms the back key, and 1 for a win, which is paid. Any other value is ignored.
void UIHead::miniGamesCallBack(int result) {
    if (result == -1) {
        TRMusicPlay::playBackGroundMusic();
        backArmed_ = false;
    } else if (result == 1) {
        UIReward::payArcadeWin();
    }
}

// The first press only arms the key and the next one asks the host for its quit layer. No time
// limit disarms it: it stays armed until the arcade closes or the title is built again.
void UIHead::backKeyPressed() {
    if (!backArmed_) {
        backArmed_ = true;
        return;
    }
    if (HostCalls* app = HostCalls::getInstance())
        app->showQuitRecommendLayer(this, 999, GameManager::getInstance()->getKeyboard());
}
