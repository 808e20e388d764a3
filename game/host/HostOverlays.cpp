/*
 * Draws the desktop host's banner, full-screen ad, gate and flash over whatever scene is running.
 * Banner, ad and flash are named children of that scene, and the name is the only record of them:
 * showing one first removes its namesake, and isInterstitialShown() simply looks for it. They
 * stack by z order, from banner through ad and gate up to the flash. Without a running scene, the
 * functions that draw here do nothing. The gate itself is handed on to ParentalGate.
 */
#include "game/host/HostOverlays.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Device.h"
#include "engine/base/AssetContract.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/host/HostCaption.h"
#include "game/host/ParentalGate.h"
#include "game/services/LocaLanguage.h"

namespace HostOverlays {
namespace {
constexpr const char* kSheet = "ImgRes/Dialog.plist";
constexpr const char* kGirl = "ImgRes/head/title_girl.png";
constexpr const char* kGirlEye = "ImgRes/head/title_girl_eye.png";
ENG_ASSET_FILES(kOverlayFiles, kSheet, kGirl, kGirlEye);
ENG_ASSET_FRAMES(kOverlayFrames, kSheet, "pub_kuang_big.png", "pub_title_bar.png", "pub_btn_close.png");
constexpr float kBannerHeight = 100.0f;
constexpr float kRim = 6.0f;
const eng::Color4B kSun{255, 214, 92, 255};
const eng::Color4B kSunDark{240, 170, 40, 255};
const eng::Color4B kShadeColour{30, 36, 64, 200};
constexpr const char* kBannerTextKey = "Text_Ad_Banner";
constexpr const char* kInterstitialTextKey = "Text_Ad_Full";
// Eye sockets of the title girl, in pixels of her picture from its bottom-left corner.
constexpr eng::Vec2 kGirlSockets[] = {{110, 254}, {190, 254}};

// The stand-in ads speak the game's language; English when the table lacks the line.
std::string adText(const char* key, const char* english) {
    std::string text = LocaLanguage::getInstance()->getLocaLanguage(key);
    // A lookup that gives back the key itself counts as a missing line too, so a raw key is not
    // shown to the player.
    return text.empty() || text == key ? english : text;
}

eng::Scene* scene() { return eng::Director::getInstance()->getRunningScene(); }

void removeNamed(const char* name) {
    // Does nothing when there is no scene or no such child, so callers need not check whether the
    // overlay is up.
    if (eng::Scene* s = scene())
        if (eng::Node* node = s->getChildByName(name)) node->removeFromParent();
}

// Takes every touch that reaches it so the game underneath stays still.
void swallowAll(eng::Node* node, std::function<void()> onTap) {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch at its start is what keeps it from listeners further down and brings its
    // end to onTouchEnded, where the tap is acted on.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [onTap](eng::Touch*, eng::Event*) {
        if (onTap) onTap();
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

eng::Sprite* addFrame(eng::Node* parent, const char* frame, eng::Vec2 at, int z = 1) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    // Callers must expect null when the frame is not loaded; the full-screen ad then falls back to
    // plain text.
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// The title's girl, her eyeballs in their sockets, as the picture of the house ad.
void addGirl(eng::Node* parent, eng::Vec2 at, float scale) {
    eng::Sprite* girl = eng::Sprite::create(kGirl);
    if (!girl) return;
    girl->setPosition(at);
    girl->setScale(scale);
    parent->addChild(girl, 1);
    for (eng::Vec2 socket : kGirlSockets)
        if (eng::Sprite* eye = eng::Sprite::create(kGirlEye)) {
            // The eyes are children of the girl, so the sockets stay in her own picture's pixels
            // and follow her scale, 0.2 in the banner as well as 1.3 in the ad.
            eye->setPosition(socket);
            girl->addChild(eye, 1);
        }
}

// A sun strip with a dark rim along its edge towards the game, and a darker band under the words.
void drawStrip(eng::DrawNode* strip, float width, bool atTop) {
    // The rim lies on the side facing the game. A strip at the top has it at 0 to 6 with the dark
    // band above it at 6 to 20; one at the bottom has the rim at 94 to 100 and the band at 0 to
    // 14.
    const float rimY = atTop ? 0 : kBannerHeight - kRim;
    // The full-size rectangle goes first, since the band and the rim are painted over it.
    strip->drawSolidRect({0, 0}, {width, kBannerHeight}, kSun);
    strip->drawSolidRect({0, atTop ? kRim : 0}, {width, atTop ? kRim + 14 : 14}, kSunDark);
    strip->drawSolidRect({0, rimY}, {width, rimY + kRim}, HostCaption::kInk);
}

// The back key closes the ad, as on a phone, and the screen under it does not hear it.
void closeOnBack(eng::Node* node) {
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [](eng::KeyCode code, eng::Event* event) {
        // The press is stopped as well as the release, so the screen underneath sees neither half
        // of the key stroke.
        if (code == eng::KeyCode::KEY_BACK) event->stopPropagation();
    };
    keys->onKeyReleased = [node](eng::KeyCode code, eng::Event* event) {
        if (code != eng::KeyCode::KEY_BACK) return;
        event->stopPropagation();
        // Closes on release rather than on press: were the node gone by then, the release would
        // reach the game.
        node->removeFromParent();
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
}
}  // namespace

void showBanner(bool visible, int position) {
    // Removing first makes this one call serve to show, move and hide: a repeated call redraws the
    // strip at the new position instead of adding a second one.
    removeNamed(kBannerName);
    eng::Scene* s = scene();
    if (!visible || !s) return;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    eng::Size v = eng::Director::getInstance()->getVisibleSize();
    // Position 1 means the top; any other value puts the strip at the bottom.
    const bool atTop = position == 1;
    eng::DrawNode* strip = eng::DrawNode::create();
    strip->setName(kBannerName);
    strip->setContentSize({v.width, kBannerHeight});
    strip->setPosition(0, atTop ? v.height - kBannerHeight : 0);
    drawStrip(strip, v.width, atTop);
    // Centres the words in the part the 6-pixel rim leaves free: 6 to 100 at the top has its
    // middle at 53, 0 to 94 at the bottom at 47.
    const float middle = kBannerHeight / 2 + (atTop ? 3 : -3);
    // Moved 30 to the right of the centre to leave room for the girl at the left end.
    HostCaption::addCaption(strip, adText(kBannerTextKey, "Mirabel - banner ad"), 30, {v.width / 2 + 30, middle});
    addGirl(strip, {60, middle - 2}, 0.2f);
    s->addChild(strip, kOverlayZ);
}

void showInterstitial(float seconds) {
    removeNamed(kInterstitialName);
    eng::Scene* s = scene();
    if (!s) return;
    // The frames must be in the cache before addFrame() looks them up by name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    eng::Size v = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* shade = eng::LayerColor::create(kShadeColour, v.width, v.height);
    shade->setName(kInterstitialName);
    swallowAll(shade, [shade] { shade->removeFromParent(); });
    closeOnBack(shade);
    // The timer runs on the shade itself, so closing the ad early by tap or back key takes the
    // timer with it.
    shade->runAction(eng::Sequence::create({eng::DelayTime::create(seconds), eng::RemoveSelf::create()}));
    s->addChild(shade, kOverlayZ + 1);

    const std::string text = adText(kInterstitialTextKey, "Full-screen ad\n\ntap to close");
    eng::Sprite* frame = addFrame(shade, "pub_kuang_big.png", {v.width / 2, v.height / 2});
    if (!frame) {
        // Without the card picture the whole text is shown on the shade, wrapped at 70% of the
        // width; tap, back key and timer work the same, as they belong to the shade.
        HostCaption::addText(shade, text, 40, {v.width / 2, v.height / 2}, HostCaption::kWhite, v.width * 0.7f);
        return;
    }
    // A short frame shape shows the whole card smaller rather than cut.
    frame->setScale(std::min(1.0f, (v.height - 120) / frame->getContentSize().height));
    // The content size is the unscaled one, so the children below are placed in the frame's own
    // pixels and shrink along with it.
    const eng::Size f = frame->getContentSize();
    // The first line names the ad, the last says how it goes away.
    const size_t cut = text.find('\n');
    const std::string heading = text.substr(0, cut);
    const size_t last = text.find_last_of('\n');
    // For "Full-screen ad\n\ntap to close" the line breaks are at 14 and 15, so the heading is the
    // first 14 characters and the hint starts at 16. A text of one line has no hint, and its
    // heading is then used at the bottom as well.
    const std::string hint = cut == std::string::npos ? std::string() : text.substr(last + 1);
    if (eng::Sprite* ribbon = addFrame(frame, "pub_title_bar.png", {f.width / 2, f.height - 6}, 3)) {
        eng::Size r = ribbon->getContentSize();
        HostCaption::addCaption(ribbon, heading, 34, {r.width / 2, r.height / 2 + 6});
    }
    // Only a picture: a tap anywhere on the shade closes the ad, so the button needs no listener.
    addFrame(frame, "pub_btn_close.png", {f.width - 40, f.height - 40}, 3);
    addGirl(frame, {f.width / 2, f.height / 2 + 30}, 1.3f);
    HostCaption::addCaption(frame, hint.empty() ? heading : hint, 36, {f.width / 2, 80}, kSun);
    // The card pops in from 60% of its fitted scale. The target is worked out from the scale just
    // reduced, so 0.84 goes to 0.504 and back to 0.84; a fixed target of 1 would undo the fit to a
    // short screen.
    frame->setScale(frame->getScale() * 0.6f);
    frame->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, frame->getScale() / 0.6f)));
}

bool isInterstitialShown() {
    eng::Scene* s = scene();
    return s && s->getChildByName(kInterstitialName);
}

void showGate(const std::string& url, float holdSeconds, std::function<void(bool pass)> answer) {
    // One step above the full-screen ad, so the gate can be answered while an ad is up.
    ParentalGate::show(url, holdSeconds, kOverlayZ + 2, std::move(answer));
}

void closeGate() { ParentalGate::close(); }

void showFlash() {
    removeNamed(kFlashName);
    eng::Scene* s = scene();
    if (!s) return;
    eng::Size v = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* flash = eng::LayerColor::create(eng::Color4B(255, 255, 255, 200), v.width, v.height);
    flash->setName(kFlashName);
    // The flash removes itself once faded, and it has no touch listener, so the game stays
    // playable under it.
    flash->runAction(eng::Sequence::create({eng::FadeOut::create(kFlashSeconds), eng::RemoveSelf::create()}));
    s->addChild(flash, kOverlayZ + 3);
}

}  // namespace HostOverlays
