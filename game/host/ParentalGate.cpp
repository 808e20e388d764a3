/*
 * Builds a dialog over the running scene that says in words where a link leads and reports a yes
 * or no. show() lays a dimming layer that takes touches, a frame with title and message, a bar and
 * two buttons. Pressing the green button counts time on the bar until reply(true); Cancel or the
 * back key gives reply(false). A flag shared by the copies of reply lets just the first answer
 * through. Taking the nodes away is left to close(), which finds them by name in the running
 * scene.
 */
#include "game/host/ParentalGate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/host/HostCaption.h"
#include "game/services/LocaLanguage.h"

namespace ParentalGate {
namespace {
// Loaded by show() before the first sprite is created, since the sprites are looked up by frame
// name.
constexpr const char* kSheet = "ImgRes/Dialog.plist";
ENG_ASSET_FRAMES(kGateFrames, "ImgRes/Dialog.plist", "pub_kuang_small.png", "pub_title_bar.png", "pub_btn_green.png",
                 "pub_btn_orange.png");

// Language-table keys of every text the dialog shows.
constexpr const char* kTitleKey = "Text_Gate_Title";
constexpr const char* kHoldHintKey = "Text_Gate_Hint";
constexpr const char* kHoldTextKey = "Text_Gate_Hold";
constexpr const char* kCancelKey = "Text_Gate_Cancel";
constexpr const char* kStoreKey = "Text_Gate_Store";
constexpr const char* kWebKey = "Text_Gate_Web";
constexpr const char* kOtherKey = "Text_Gate_Other";

const eng::Color4B kDim{43, 34, 64, 170};
const eng::Color4B kTrack{217, 200, 255, 255};
const eng::Color4B kFill{126, 217, 87, 255};
constexpr float kBarWidth = 360, kBarRadius = 12;
// Two pill buttons side by side inside the small frame, with a gap between them.
constexpr float kButtonScale = 0.88f;

std::string tableText(const std::string& key) { return LocaLanguage::getInstance()->getLocaLanguage(key); }

// Only `s` is lowered, so `prefix` must be given in lower case. The length test comes before the
// read, so a string shorter than the prefix does not match.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

eng::Scene* scene() { return eng::Director::getInstance()->getRunningScene(); }

// Null without a running scene or without a gate in it. The search goes by name among the scene's
// children, so the shade must carry kName for close() to find it.
eng::Node* gate() {
    eng::Scene* s = scene();
    return s ? s->getChildByName(kName) : nullptr;
}

// Tested in the node's own space, where its box starts at 0,0, so the button's scale and the
// frame's opening animation need no arithmetic here.
bool inside(eng::Node* node, eng::Touch* touch) {
    eng::Vec2 p = node->convertToNodeSpace(touch->getLocation());
    eng::Size s = node->getContentSize();
    return eng::Rect(0, 0, s.width, s.height).containsPoint(p);
}

// A picture button: `onPress` when a touch starts on it, `onRelease(inside)` when it ends.
eng::Sprite* addButton(eng::Node* parent, const char* name, const char* frame, const std::string& caption, eng::Vec2 at,
                       std::function<void()> onPress, std::function<void(bool)> onRelease) {
    eng::Sprite* button = eng::Sprite::createWithSpriteFrameName(frame);
    if (!button) return nullptr;
    button->setName(name);
    button->setPosition(at);
    button->setScale(kButtonScale);
    parent->addChild(button, 1);
    eng::Size s = button->getContentSize();
    HostCaption::addCaption(button, caption, 30, {s.width / 2, s.height / 2 + 2});
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // False leaves the touch to other listeners; true claims it, so its end comes back to this
    // button even if the finger has moved off.
    listener->onTouchBegan = [button, onPress](eng::Touch* touch, eng::Event*) {
        if (!inside(button, touch)) return false;
        button->setScale(kButtonScale * 0.94f);
        if (onPress) onPress();
        return true;
    };
    listener->onTouchEnded = [button, onRelease](eng::Touch* touch, eng::Event*) {
        button->setScale(kButtonScale);
        // Tells where the finger was lifted: Cancel acts just on a lift inside, while the hold
        // button stops counting either way.
        if (onRelease) onRelease(inside(button, touch));
    };
    button->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    return button;
}

// The bar under the message that fills while the green button is held.
void drawBar(eng::DrawNode* bar, float share) {
    bar->clear();
    auto pill = [bar](float width, eng::Color4B colour) {
        if (width <= 0) return;
        const float r = kBarRadius;
        bar->drawSolidCircle({r, r}, r, 24, colour);
        // A share of 0.5 gives width 180: circles at x 12 and 168 with a rectangle between them. A
        // width up to 24 has no rectangle and std::max keeps both circles at 12, so the smallest
        // fill is one whole circle.
        bar->drawSolidCircle({std::max(r, width - r), r}, r, 24, colour);
        if (width > 2 * r) bar->drawSolidRect({r, 0}, {width - r, 2 * r}, colour);
    };
    pill(kBarWidth, kTrack);
    // Clamped because the last step of a hold can overshoot the hold time.
    pill(std::clamp(share, 0.0f, 1.0f) * kBarWidth, kFill);
}

// Game time held so far, kept by the bar; the gate passes when it reaches holdSeconds.
void startHold(eng::DrawNode* bar, float holdSeconds, const std::function<void(bool)>& answer) {
    // Made anew for each press, so the time of separate presses does not add up.
    auto held = std::make_shared<float>(0.0f);
    bar->schedule(
        [bar, held, holdSeconds, answer](float dt) {
            *held += dt;
            drawBar(bar, *held / holdSeconds);
            // Allows for rounding in a sum of many small floats, so that a hold of exactly
            // holdSeconds does not need one more frame.
            if (*held + 1e-4f < holdSeconds) return;
            bar->unschedule(kHoldKey);
            answer(true);
        },
        kHoldKey);
}

// Also runs on the release that follows a pass, when the timer is already off, and then just
// empties the bar.
void stopHold(eng::DrawNode* bar) {
    bar->unschedule(kHoldKey);
    drawBar(bar, 0);
}

// Takes every touch that reaches it so the game underneath stays still.
void swallowAll(eng::Node* node) {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// The back key closes the gate, as it closes any dialog on top, before the screen hears it.
void cancelOnBack(eng::Node* node, std::function<void(bool)> reply) {
    auto* keys = eng::EventListenerKeyboard::create();
    // The press is stopped as well, otherwise the screen underneath would hear half of the key
    // stroke; the answer waits for the release.
    keys->onKeyPressed = [](eng::KeyCode code, eng::Event* event) {
        if (code == eng::KeyCode::KEY_BACK) event->stopPropagation();
    };
    keys->onKeyReleased = [reply](eng::KeyCode code, eng::Event* event) {
        if (code != eng::KeyCode::KEY_BACK) return;
        event->stopPropagation();
        reply(false);
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
}
}  // namespace

// Cuts the link down in steps: an authority of "me@Host:8080" becomes "Host:8080", then "Host",
// then "host".
std::string linkHost(const std::string& url) {
    size_t start = 0;
    // The two schemes differ at the fifth character, so at most one matches and start becomes 7 or
    // 8; 0 means neither did.
    for (const char* scheme : {"http://", "https://"})
        if (startsWithNoCase(url, scheme)) start = std::string(scheme).size();
    if (start == 0) return {};
    // Without a path, query or fragment the search gives npos, and the huge count that follows
    // makes substr run to the end.
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // The last @ counts, so a user name that looks like a host is not shown as the destination.
    // This goes before the port is cut, because a user:password part has a colon of its own.
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (size_t colon = authority.find(':'); colon != std::string::npos) authority.resize(colon);
    std::transform(authority.begin(), authority.end(), authority.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return authority;
}

std::string describeLink(const std::string& url, const std::function<std::string(const std::string&)>& text) {
    // The store scheme is tested first, because linkHost() knows just http and https and would
    // return an empty host, which leads to the text for other pages.
    if (startsWithNoCase(url, "market://")) return text(kStoreKey);
    const std::string host = linkHost(url);
    if (host.empty()) return text(kOtherKey);
    const std::string pattern = text(kWebKey);
    char buf[512];
    // The table text serves as the printf format with the host as its one argument, so it may hold
    // a single %s and no other conversion. A text without %s gives way to the host alone, and a
    // result over 511 characters is cut.
    std::snprintf(buf, sizeof buf, pattern.find("%s") != std::string::npos ? pattern.c_str() : "%s", host.c_str());
    return buf;
}

void show(const std::string& url, float holdSeconds, int z, std::function<void(bool pass)> answer) {
    // A gate already up in the running scene goes first, so that close() has a single node of that
    // name to find.
    close();
    eng::Scene* s = scene();
    if (!s) return;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    eng::Size v = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* shade = eng::LayerColor::create(kDim, v.width, v.height);
    shade->setName(kName);
    swallowAll(shade);
    s->addChild(shade, z);

    eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName("pub_kuang_small.png");
    if (!frame) return;
    frame->setPosition(v.width / 2, v.height / 2);
    shade->addChild(frame);
    const eng::Size f = frame->getContentSize();
    if (eng::Sprite* ribbon = eng::Sprite::createWithSpriteFrameName("pub_title_bar.png")) {
        ribbon->setPosition(f.width / 2, f.height - 6);
        frame->addChild(ribbon, 1);
        eng::Size r = ribbon->getContentSize();
        HostCaption::addCaption(ribbon, tableText(kTitleKey), 34, {r.width / 2, r.height / 2 + 6});
    }
    const std::string message = tableText(kHoldHintKey) + "\n" + describeLink(url, tableText);
    if (eng::Label* body = HostCaption::addText(frame, message, 28, {f.width / 2, f.height * 0.62f}, HostCaption::kInk, f.width - 110))
        body->setName(kMessageName);

    eng::DrawNode* bar = eng::DrawNode::create();
    bar->setName(kBarName);
    bar->setPosition((f.width - kBarWidth) / 2, f.height * 0.36f);
    frame->addChild(bar, 1);
    drawBar(bar, 0);

    // The button callbacks hold the bar weakly, so a touch that ends after the bar is gone finds
    // null instead of a dead node.
    eng::WeakPtr<eng::DrawNode> weakBar(bar);
    // On the heap, because reply is copied into the bar's timer, the key listener and the Cancel
    // button, and the copies must see the same flag. After a full hold, for example, a back key
    // calls reply(false), which returns at its first line.
    auto once = std::make_shared<bool>(false);
    auto reply = [answer, once](bool pass) {
        if (*once) return;
        *once = true;
        answer(pass);
    };
    addButton(
        frame, kHoldName, "pub_btn_green.png", tableText(kHoldTextKey), {f.width * 0.28f, f.height * 0.17f},
        [weakBar, holdSeconds, reply] {
            if (eng::DrawNode* b = weakBar.get()) startHold(b, holdSeconds, reply);
        },
        [weakBar](bool) {
            if (eng::DrawNode* b = weakBar.get()) stopHold(b);
        });
    cancelOnBack(shade, reply);
    addButton(frame, kCancelName, "pub_btn_orange.png", tableText(kCancelKey), {f.width * 0.72f, f.height * 0.17f},
              nullptr, [reply](bool in) {
                  if (in) reply(false);
              });
    frame->setScale(0.6f);
    frame->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, 1.0f)));
}

// Everything else hangs under the shade, so removing that one node takes the whole dialog; without
// a gate nothing happens.
void close() {
    if (eng::Node* g = gate()) g->removeFromParent();
}

}  // namespace ParentalGate
