/*
 * Checks how drawing is grouped into device calls and cut by clip rectangles, using call counts
 * and pixels read back. One test draws a scene tree through the context. The other two submit
 * shapes straight to the renderer between beginFrame and endFrame, which gives them exact control
 * of order, and read the picture after the frame has ended.
 */
#include <gtest/gtest.h>

#include "Pictures.h"
#include "engine/app/HeadlessContext.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace eng;

namespace {

using testpics::kBlack, testpics::kRed, testpics::kBlue;

// Untextured quad over device pixels [x0, x1) x [y0, y1).
void solidQuad(Renderer& r, float x0, float y0, float x1, float y1, Color4B c) {
    // Corners go in two rows, y1 before y0, and left to right within each. Other orders would
    // change the shape the quad covers.
    const Vertex quad[4] = {{x0, y1, c, 0, 0}, {x1, y1, c, 0, 0}, {x0, y0, c, 0, 0}, {x1, y0, c, 0, 0}};
    r.drawQuad(nullptr, quad, BlendMode::Alpha);
}

}  // namespace

TEST(Batching, DrawCallsFollowRunsOfTextureAndBlend) {
    HeadlessContext ctx({320, 480}, {320, 480});
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Texture2D* atlas = testpics::solidTexture(64, 64, kRed);
    Texture2D* other = testpics::solidTexture(8, 8, kBlue);

    // Sprites take one of eight 8-pixel cells of the atlas and differ in position and rotation.
    // None of that may split the run, as texture and blend mode stay the same.
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, Rect(float(i % 8) * 8, 0, 8, 8)));
        s->setPosition(float(i % 300), float(i % 450));
        s->setRotation(float(i));
        scene->addChild(s);
    }
    ctx.draw();
    EXPECT_EQ(ctx.device()->getDrawCalls(), 1u) << "1000 sprites of one atlas";

    scene->removeAllChildren();
    // Odd sprites use the other texture, so no two neighbours match and ten sprites need ten
    // calls. Draw order forbids gathering them by texture.
    for (int i = 0; i < 10; ++i) scene->addChild(Sprite::createWithTexture(i % 2 ? other : atlas));
    ctx.draw();
    EXPECT_EQ(ctx.device()->getDrawCalls(), 10u) << "alternating textures";

    scene->removeAllChildren();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 128)));
    // Sprites 0 and 1 keep the default blend and 2 and 3 are additive. With the untextured layer
    // in front, that makes three runs.
    for (int i = 0; i < 4; ++i) {
        Sprite* s = Sprite::createWithTexture(atlas);
        if (i >= 2) s->setBlendMode(BlendMode::Additive);
        scene->addChild(s);
    }
    ctx.draw();
    EXPECT_EQ(ctx.device()->getDrawCalls(), 3u) << "colour layer, two alpha sprites, two additive sprites";
}

TEST(Batching, ClipRectsNestAndEmptyClipDrawsNothing) {
    HeadlessContext ctx({100, 100}, {100, 100}, ResolutionPolicy::SHOW_ALL);
    Renderer& r = *Director::getInstance()->getRenderer();
    const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255);

    r.beginFrame(Color4B::BLACK);
    r.pushClipRect(Rect(10, 10, 50, 50));
    // The outer clip spans 10 to 60 and this one 30 to 90, so their overlap is 30 to 60. Each push
    // needs its own pop to bring the outer clip back.
    r.pushClipRect(Rect(30, 30, 60, 60));
    solidQuad(r, 0, 0, 100, 100, red);  // only [30, 60) survives both clips
    r.popClipRect();
    r.pushClipRect(Rect(70, 70, 0, 10));
    solidQuad(r, 0, 0, 100, 100, blue);  // empty clip: nothing
    r.popClipRect();
    r.popClipRect();
    solidQuad(r, 80, 0, 90, 10, blue);  // clipping off again
    r.endFrame();

    Image picture;
    ASSERT_TRUE(ctx.device()->readPixels(picture));
    EXPECT_EQ(picture.pixelAt(45, 45), kRed);
    // Probes just inside the overlap. Below, (25, 45) is in the outer clip alone and (62, 45) in
    // the inner one alone, so both must stay black.
    EXPECT_EQ(picture.pixelAt(59, 31), kRed);
    EXPECT_EQ(picture.pixelAt(25, 45), kBlack);
    EXPECT_EQ(picture.pixelAt(62, 45), kBlack);
    EXPECT_EQ(picture.pixelAt(75, 75), kBlack);
    EXPECT_EQ(picture.pixelAt(5, 5), kBlack);
    EXPECT_EQ(picture.pixelAt(85, 5), kBlue);
    // The renderer counts red, the clipped-away blue and the last blue.
    EXPECT_EQ(r.getBatchCount(), 3u);
    EXPECT_EQ(ctx.device()->getDrawCalls(), 2u) << "the batch under the empty clip never reaches SDL";
}

TEST(Batching, QuadsAndTrianglesOfOneTextureShareACall) {
    HeadlessContext ctx({100, 100}, {100, 100}, ResolutionPolicy::SHOW_ALL);
    Renderer& r = *Director::getInstance()->getRenderer();
    const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255);
    r.beginFrame(Color4B::BLACK);
    solidQuad(r, 0, 0, 20, 20, red);
    // A triangle fan over [40, 60) x [40, 60), indexed from its own first vertex.
    const Vertex square[4] = {{40, 40, blue, 0, 0}, {60, 40, blue, 0, 0}, {60, 60, blue, 0, 0}, {40, 60, blue, 0, 0}};
    // Indices count from the fan's own first vertex although four quad vertices come before it in
    // the batch, so the renderer has to shift them.
    const int fan[6] = {0, 1, 2, 0, 2, 3};
    r.drawTriangles(nullptr, square, 4, fan, 6, BlendMode::Alpha);
    solidQuad(r, 80, 80, 100, 100, red);
    // Four vertices allow indices 0 to 3, so the 4 makes the call invalid. Refusing it must not
    // break the batch either: one draw call is still expected.
    const int outOfRange[3] = {0, 1, 4};
    r.drawTriangles(nullptr, square, 4, outOfRange, 3, BlendMode::Alpha);  // refused whole
    r.endFrame();

    Image picture;
    ASSERT_TRUE(ctx.device()->readPixels(picture));
    EXPECT_EQ(ctx.device()->getDrawCalls(), 1u);
    EXPECT_EQ(picture.pixelAt(10, 10), kRed);
    EXPECT_EQ(picture.pixelAt(50, 50), kBlue);
    EXPECT_EQ(picture.pixelAt(90, 90), kRed);
    EXPECT_EQ(picture.pixelAt(30, 50), kBlack);
}
