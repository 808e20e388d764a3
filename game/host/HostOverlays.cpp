#include "game/host/HostOverlays.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace HostOverlays {
namespace {
constexpr float kBannerHeight = 100.0f;
const eng::Color4B kBannerColour{255, 214, 92, 255};
const eng::Color4B kShadeColour{30, 36, 64, 235};
const eng::Color4B kHoldColour{92, 200, 120, 255};
const eng::Color4B kCancelColour{236, 104, 104, 255};

eng::Scene* scene() { return eng::Director::getInstance()->getRunningScene(); }

void removeNamed(const char* name) {
    if (eng::Scene* s = scene())
        if (eng::Node* node = s->getChildByName(name)) node->removeFromParent();
}

eng::Label* addText(eng::Node* parent, const std::string& text, float size, eng::Vec2 position, float width = 0) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "DejaVuSans-Bold.ttf", size, eng::Size(width, 0),
                                                         eng::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setTextColor(eng::Color4B(40, 40, 60, 255));
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// A coloured button with a caption; `onPress`/`onRelease` get whether the touch was inside.
eng::LayerColor* addButton(eng::Node* parent, const char* name, const std::string& caption, eng::Color4B colour,
                           eng::Rect rect, std::function<void()> onPress, std::function<void(bool inside)> onRelease) {
    eng::LayerColor* button = eng::LayerColor::create(colour, rect.size.width, rect.size.height);
    button->setName(name);
    button->setPosition(rect.origin);
    parent->addChild(button);
    // Above the fill that shows how long the button has been held.
    if (eng::Label* label = addText(button, caption, 30, {rect.size.width / 2, rect.size.height / 2}))
        label->setLocalZOrder(1);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [button, onPress](eng::Touch* touch, eng::Event*) {
        eng::Vec2 p = button->convertToNodeSpace(touch->getLocation());
        eng::Size s = button->getContentSize();
        if (!eng::Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
        if (onPress) onPress();
        return true;
    };
    listener->onTouchEnded = [button, onRelease](eng::Touch* touch, eng::Event*) {
        eng::Vec2 p = button->convertToNodeSpace(touch->getLocation());
        eng::Size s = button->getContentSize();
        if (onRelease) onRelease(eng::Rect(0, 0, s.width, s.height).containsPoint(p));
    };
    button->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    return button;
}

constexpr int kHoldTag = 1;
constexpr const char* kHoldFillName = "ParentalGate_HoldFill";
const eng::Color4B kHoldFillColour{46, 150, 80, 255};

// A darker band grows across the hold button while it is held.
void startHoldFill(eng::Node* button, float holdSeconds) {
    eng::Size s = button->getContentSize();
    eng::LayerColor* fill = eng::LayerColor::create(kHoldFillColour, 0, s.height);
    fill->setName(kHoldFillName);
    button->addChild(fill, 0);
    fill->schedule(
        [fill, s, holdSeconds](float dt) {
            float width = std::min(s.width, fill->getContentSize().width + s.width * dt / holdSeconds);
            fill->setContentSize({width, s.height});
        },
        "grow");
}

// Takes every touch that reaches it so the game underneath stays still.
void swallowAll(eng::Node* node, std::function<void()> onTap) {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [onTap](eng::Touch*, eng::Event*) {
        if (onTap) onTap();
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}
}  // namespace

void showBanner(bool visible, int position) {
    removeNamed(kBannerName);
    eng::Scene* s = scene();
    if (!visible || !s) return;
    eng::Size v = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* strip = eng::LayerColor::create(kBannerColour, v.width, kBannerHeight);
    strip->setName(kBannerName);
    strip->setPosition(0, position == 1 ? v.height - kBannerHeight : 0);
    addText(strip, "Mirabel - banner ad", 28, {v.width / 2, kBannerHeight / 2});
    s->addChild(strip, kOverlayZ);
}

void showInterstitial(float seconds) {
    removeNamed(kInterstitialName);
    eng::Scene* s = scene();
    if (!s) return;
    eng::Size v = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* shade = eng::LayerColor::create(kShadeColour, v.width, v.height);
    shade->setName(kInterstitialName);
    eng::LayerColor* card = eng::LayerColor::create(kBannerColour, v.width * 0.8f, v.height * 0.5f);
    card->setPosition(v.width * 0.1f, v.height * 0.25f);
    shade->addChild(card);
    addText(card, "Full-screen ad\n\ntap to close", 40, {v.width * 0.4f, v.height * 0.25f}, v.width * 0.7f);
    swallowAll(shade, [shade] { shade->removeFromParent(); });
    shade->runAction(eng::Sequence::create({eng::DelayTime::create(seconds), eng::RemoveSelf::create()}));
    s->addChild(shade, kOverlayZ + 1);
}

bool isInterstitialShown() {
    eng::Scene* s = scene();
    return s && s->getChildByName(kInterstitialName);
}

void showGate(const std::string& url, float holdSeconds, std::function<void(bool pass)> answer) {
    closeGate();
    eng::Scene* s = scene();
    if (!s) return;
    eng::Size v = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* shade = eng::LayerColor::create(kShadeColour, v.width, v.height);
    shade->setName(kGateName);
    swallowAll(shade, nullptr);
    eng::LayerColor* card = eng::LayerColor::create(eng::Color4B(255, 250, 240, 255), v.width * 0.86f, 460);
    card->setPosition(v.width * 0.07f, v.height * 0.5f - 230);
    shade->addChild(card);
    float w = card->getContentSize().width;
    addText(card, "For grown-ups", 40, {w / 2, 400});
    std::string page = eng::Device::resolveURL(url);
    addText(card, "Hold the green button for 3 seconds to open:\n" + (page.empty() ? url : page), 24, {w / 2, 300},
            w - 40);

    addButton(
        card, kGateHoldName, "Hold", kHoldColour, {w / 2 - 250, 60, 230, 110},
        [holdSeconds, answer] {
            eng::Scene* sc = scene();
            eng::Node* gate = sc ? sc->getChildByName(kGateName) : nullptr;
            if (!gate) return;
            gate->runAction(eng::Sequence::create(
                                {eng::DelayTime::create(holdSeconds), eng::CallFunc::create([answer] { answer(true); })}))
                ->setTag(kHoldTag);
            if (eng::Node* hold = gate->getChildren()[0]->getChildByName(kGateHoldName)) startHoldFill(hold, holdSeconds);
        },
        [](bool) {
            eng::Scene* sc = scene();
            eng::Node* gate = sc ? sc->getChildByName(kGateName) : nullptr;
            if (!gate) return;
            gate->stopActionByTag(kHoldTag);
            if (eng::Node* hold = gate->getChildren()[0]->getChildByName(kGateHoldName)) hold->removeChildByName(kHoldFillName);
        });
    addButton(card, kGateCancelName, "Cancel", kCancelColour, {w / 2 + 20, 60, 230, 110}, nullptr,
              [answer](bool inside) {
                  if (inside) answer(false);
              });
    s->addChild(shade, kOverlayZ + 2);
}

void closeGate() { removeNamed(kGateName); }

void showFlash() {
    removeNamed(kFlashName);
    eng::Scene* s = scene();
    if (!s) return;
    eng::Size v = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* flash = eng::LayerColor::create(eng::Color4B(255, 255, 255, 200), v.width, v.height);
    flash->setName(kFlashName);
    flash->runAction(eng::Sequence::create({eng::FadeOut::create(kFlashSeconds), eng::RemoveSelf::create()}));
    s->addChild(flash, kOverlayZ + 3);
}

}  // namespace HostOverlays
