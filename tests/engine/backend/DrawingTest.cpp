#include <gtest/gtest.h>

#include "Pictures.h"
#include "engine/app/HeadlessContext.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using testpics::at;

namespace {

using testpics::kBlack, testpics::kWhite, testpics::kRed, testpics::kGreen;

Scene* runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

}  // namespace

TEST(Drawing, TintedRotatedSpriteLandsWhereItShould) {
    HeadlessContext ctx({640, 960});
    ASSERT_TRUE(ctx.ok());
    Scene* scene = runScene();
    // A 100 x 20 bar, opaque white on its left half only, so the turn's direction shows.
    Sprite* bar = Sprite::createWithTexture(
        testpics::makeTexture(100, 20, [](int x, int) { return x < 50 ? kWhite : 0xffffff00u; }));
    bar->setPosition(320, 480);
    bar->setRotation(90);
    bar->setColor(Color3B::RED);
    scene->addChild(bar);

    const Image picture = ctx.draw();
    ASSERT_EQ(picture.width(), 640);
    // Clockwise: the left half now points up.
    EXPECT_EQ(at(picture, {320, 480 + 30}), kRed);
    EXPECT_EQ(at(picture, {326, 480 + 45}), kRed);
    EXPECT_EQ(at(picture, {320, 480 - 30}), kBlack);
    EXPECT_EQ(at(picture, {320 + 30, 480}), kBlack);
    EXPECT_EQ(at(picture, {320, 480 + 56}), kBlack);
    EXPECT_EQ(ctx.device()->getDrawCalls(), 1u);
}

TEST(Drawing, DesignAreaIsScaledAndLetterBoxed) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
        float scale;
        Vec2 squarePixel;   // where design (100, 100) must land
        Vec2 barPixel;      // a pixel outside the design area, or (-1, -1) when there are none
    };
    const Case cases[] = {
        {{320, 480}, ResolutionPolicy::SHOW_ALL, 0.5f, {50, 430}, {-1, -1}},
        {{640, 640}, ResolutionPolicy::SHOW_ALL, 2.0f / 3.0f, {173, 573}, {100, 320}},
        {{450, 800}, ResolutionPolicy::FIXED_WIDTH, 450.0f / 640.0f, {70, 729}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        HeadlessContext ctx(c.frame, {640, 960}, c.policy);
        Scene* scene = runScene();
        // Larger than any design area: only the bars may keep it out.
        LayerColor* back = LayerColor::create(Color4B::WHITE, 4000, 4000);
        back->setPosition(-2000, -2000);
        scene->addChild(back);
        Sprite* square = Sprite::createWithTexture(testpics::solidTexture(60, 60, kGreen));
        square->setPosition(100, 100);
        scene->addChild(square);

        EXPECT_FLOAT_EQ(Director::getInstance()->getScaleX(), c.scale);
        const Image picture = ctx.draw();
        ASSERT_EQ(picture.width(), int(c.frame.width));
        ASSERT_EQ(picture.height(), int(c.frame.height));
        EXPECT_EQ(picture.pixelAt(int(c.squarePixel.x), int(c.squarePixel.y)), kGreen);
        // 40 design units right of the square's centre is outside it (half width 30).
        const int beside = int(c.squarePixel.x + 40 * c.scale);
        EXPECT_EQ(picture.pixelAt(beside, int(c.squarePixel.y)), kWhite);
        if (c.barPixel.x >= 0) {
            EXPECT_EQ(picture.pixelAt(int(c.barPixel.x), int(c.barPixel.y)), kBlack);
        }
    }
}

TEST(Drawing, ChangedTextureIsUploadedAgainAndOutlivesItsDevice) {
    RefPtr<Texture2D> texture = testpics::solidTexture(32, 32, kRed);
    const Image green = testpics::solidTexture(32, 32, kGreen)->getImage();
    const Image red = texture->getImage();
    // A new context each round: by the second, the device that first uploaded it is gone.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HeadlessContext ctx({200, 200}, {200, 200}, ResolutionPolicy::SHOW_ALL);
        Scene* scene = runScene();
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        EXPECT_EQ(at(ctx.draw(), {100, 100}), kRed);
        texture->updateImage(green);
        EXPECT_EQ(at(ctx.draw(), {100, 100}), kGreen);
        texture->updateImage(red);
    }
}
