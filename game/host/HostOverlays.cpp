#include "game/host/HostOverlays.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/host/ParentalGate.h"
#include "game/services/LocaLanguage.h"

namespace HostOverlays {
namespace {
constexpr float kBannerHeight = 100.0f;
const eng::Color4B kBannerColour{255, 214, 92, 255};
const eng::Color4B kShadeColour{30, 36, 64, 235};
constexpr const char* kBannerTextKey = "Text_Ad_Banner";
constexpr const char* kInterstitialTextKey = "Text_Ad_Full";

// The stand-in ads speak the game's language; English when the table lacks the line.
std::string adText(const char* key, const char* english) {
    std::string text = LocaLanguage::getInstance()->getLocaLanguage(key);
    return text.empty() || text == key ? english : text;
}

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

// The back key closes the ad, as on a phone, and the screen under it does not hear it.
void closeOnBack(eng::Node* node) {
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [](eng::KeyCode code, eng::Event* event) {
        if (code == eng::KeyCode::KEY_BACK) event->stopPropagation();
    };
    keys->onKeyReleased = [node](eng::KeyCode code, eng::Event* event) {
        if (code != eng::KeyCode::KEY_BACK) return;
        event->stopPropagation();
        node->removeFromParent();
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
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
    addText(strip, adText(kBannerTextKey, "Mirabel - banner ad"), 28, {v.width / 2, kBannerHeight / 2});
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
    addText(card, adText(kInterstitialTextKey, "Full-screen ad\n\ntap to close"), 40, {v.width * 0.4f, v.height * 0.25f}, v.width * 0.7f);
    swallowAll(shade, [shade] { shade->removeFromParent(); });
    closeOnBack(shade);
    shade->runAction(eng::Sequence::create({eng::DelayTime::create(seconds), eng::RemoveSelf::create()}));
    s->addChild(shade, kOverlayZ + 1);
}

bool isInterstitialShown() {
    eng::Scene* s = scene();
    return s && s->getChildByName(kInterstitialName);
}

void showGate(const std::string& url, float holdSeconds, std::function<void(bool pass)> answer) {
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
    flash->runAction(eng::Sequence::create({eng::FadeOut::create(kFlashSeconds), eng::RemoveSelf::create()}));
    s->addChild(flash, kOverlayZ + 3);
}

}  // namespace HostOverlays
