/*
 * Builds the scene in one pass from init(): a generated star texture, a two-layer background, a
 * row of looping sprites and two labels, then the input listeners. The sprites share that one
 * texture and differ only by tint, scale and motion, which come from a fixed table. A touch runs
 * spawnAt(), which takes its tint from the same table and adds a star that removes itself.
 */
#include "DemoScene.h"

#include <cmath>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/media/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

using namespace eng;

namespace {

constexpr int kStarPixels = 96;

// A white five-pointed star with a soft edge, so tints show and alpha blending is visible.
Texture2D* makeStar() {
    std::vector<uint8_t> px(size_t(kStarPixels) * kStarPixels * 4);
    // The centre lies between pixels 47 and 48, hence the half-pixel offsets below. Flipping y
    // makes dy grow upwards, so the star stands on screen with a point at the top.
    const float c = kStarPixels / 2.0f;
    for (int y = 0; y < kStarPixels; ++y)
        for (int x = 0; x < kStarPixels; ++x) {
            const float dx = float(x) + 0.5f - c, dy = c - float(y) - 0.5f;
            const float angle = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy) / c;
            // Radius of the star's outline at this angle: five points between 0.45 and 0.95.
            const float outline = 0.45f + 0.5f * std::pow(std::fabs(std::cos(2.5f * (angle - kPi / 2))), 3.0f);
            // The edge fades over 1/24 of the radius, 2 pixels here, inside the outline. At r =
            // outline alpha is 0, and 2 pixels further in it reaches 1.
            const float alpha = std::fmin(1.0f, std::fmax(0.0f, (outline - r) * 24.0f));
            uint8_t* p = &px[(size_t(y) * kStarPixels + size_t(x)) * 4];
            // Even in the corners r stays near 1.4, giving about 171, so the shade can't drop
            // below zero before the cast.
            const uint8_t shade = uint8_t(255 - 60 * r);
            p[0] = p[1] = p[2] = shade;
            p[3] = uint8_t(alpha * 255);
        }
    Image image;
    image.initWithRGBA(kStarPixels, kStarPixels, std::move(px));
    return Texture2D::createWithImage(image);
}

struct Dancer {
    Vec2 at;
    Color3B tint;
    float spin, scale;
    Vec2 sway;
};

const Dancer kDancers[] = {
    {{120, 760}, {255, 90, 90}, 90, 1.0f, {60, 0}},     {{320, 820}, {255, 210, 60}, -120, 1.3f, {0, 40}},
    {{520, 760}, {90, 200, 255}, 60, 0.9f, {-60, 0}},   {{180, 520}, {140, 255, 120}, -75, 0.7f, {40, 40}},
    {{460, 520}, {230, 120, 255}, 150, 0.8f, {-40, 40}}, {{320, 300}, {255, 150, 40}, 45, 1.5f, {80, 0}},
};

}  // namespace

bool DemoScene::init() {
    if (!Scene::init()) return false;
    // Comes before addDancers() and listen(), since each sprite, spawned ones included, is created
    // from star_.
    star_ = makeStar();
    addBackground();
    addDancers();
    addTitle();
    listen();
    return true;
}

void DemoScene::addBackground() {
    const Size win = Director::getInstance()->getWinSize();
    // Z orders keep the stack fixed: backdrop -2, band -1, dancers at the default, labels 1,
    // spawned stars 2.
    addChild(LayerColor::create(Color4B(24, 32, 64, 255), win.width, win.height), -2);
    LayerColor* band = LayerColor::create(Color4B(255, 255, 255, 40), win.width, 180);
    band->setPosition(0, win.height * 0.35f);
    addChild(band, -1);
    band->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1.5f, 20), FadeTo::create(1.5f, 70))));
}

void DemoScene::addDancers() {
    for (const Dancer& d : kDancers) {
        Sprite* s = Sprite::createWithTexture(star_);
        s->setPosition(d.at);
        s->setColor(d.tint);
        s->setScale(d.scale);
        addChild(s);
        s->runAction(RepeatForever::create(RotateBy::create(1.0f, d.spin)));
        // Each loop ends where it began, so nothing drifts: the sway is undone by its negative,
        // and the pulse goes from 1.0 to 1.15 and back to the table's scale. The three loops run
        // side by side because they change different properties.
        s->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(1.2f, d.sway)),
                                                            EaseSineInOut::create(MoveBy::create(1.2f, -d.sway)))));
        s->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.8f, d.scale * 1.15f), ScaleTo::create(0.8f, d.scale))));
    }
}

void DemoScene::addTitle() {
    const Size win = Director::getInstance()->getWinSize();
    Label* title = Label::createWithSystemFont("Mirabel engine demo", "DejaVu Sans", 40);
    // A label that can't be made is skipped and init() still succeeds; without the title the hint
    // is left out as well.
    if (!title) return;
    title->setName("Title");
    title->setPosition(win.width / 2, win.height - 80);
    addChild(title, 1);
    Label* hint = Label::createWithSystemFont("tap anywhere - Esc quits", "DejaVu Sans", 24);
    if (!hint) return;
    hint->setPosition(win.width / 2, 60);
    hint->setColor({200, 210, 255});
    addChild(hint, 1);
}

void DemoScene::listen() {
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](Touch* t, Event*) {
        spawnAt(t->getLocation());
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode code, Event*) {
        if (code == KeyCode::KEY_BACK) Director::getInstance()->end();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void DemoScene::spawnAt(const Vec2& point) {
    // The counter is read before it grows, so the first touch takes entry 0 and the seventh, 6 %
    // 6, entry 0 again.
    const Dancer& look = kDancers[spawned_++ % std::size(kDancers)];
    Sprite* s = Sprite::createWithTexture(star_);
    s->setName("Spawned");
    s->setPosition(point);
    s->setColor(look.tint);
    s->setScale(0.2f);
    addChild(s, 2);
    // Growing (0.4 s) and turning (1.2 s) start together, and the fade waits for the longer one.
    // The star is gone after 1.2 + 0.6 = 1.8 s; RemoveSelf must stay last or stars would pile up.
    s->runAction(Sequence::create(Spawn::create(EaseBackOut::create(ScaleTo::create(0.4f, 0.8f)),
                                                RotateBy::create(1.2f, 360)),
                                  FadeOut::create(0.6f), RemoveSelf::create()));
}
