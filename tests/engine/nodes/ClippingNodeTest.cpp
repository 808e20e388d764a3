/*
 * Draws a red square under a clipping node through a headless context and reads pixels back to see
 * where the red survives. The fixture starts a scene, each test hangs a clipping node with its
 * stencil in it, and one draw call gives the picture to sample. Besides the pixels, the tests
 * check which of two routes the node took: the fast one for a stencil that is an upright
 * rectangle, or the slower one that follows the sprite's alpha.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/HeadlessContext.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

using namespace eng;

namespace {

// Packed as RGBA with red in the top byte. Black is what the frame holds where nothing was drawn.
constexpr uint32_t kRed = 0xff0000ff, kBlack = 0x000000ff;

// A white disc of radius 50 on a transparent 100 x 100 picture.
Texture2D* discTexture() {
    // The buffer starts as opaque white and the loop rewrites only the alpha byte, so the
    // picture's outline lives in alpha alone.
    std::vector<uint8_t> px(100 * 100 * 4, 255);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            px[size_t(y * 100 + x) * 4 + 3] = std::hypot(x - 49.5, y - 49.5) <= 50 ? 255 : 0;
    Image image;
    image.initWithRGBA(100, 100, std::move(px));
    return Texture2D::createWithImage(image);
}

// A red 200 x 200 square from (100, 100) under a clipping node at the origin.
ClippingNode* clippedRedSquare(Scene* scene, Node* stencil) {
    ClippingNode* clip = ClippingNode::create(stencil);
    DrawNode* square = DrawNode::create();
    square->drawSolidRect(Vec2(100, 100), Vec2(300, 300), Color4B(255, 0, 0, 255));
    clip->addChild(square);
    scene->addChild(clip);
    return clip;
}

// Design point (y up) to the picture's pixel (y down); frame and design are both 640 x 960.
uint32_t at(const Image& picture, float x, float y) { return picture.pixelAt(int(x), int(960 - y)); }

class ClippingNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ctx.ok());
        scene = Scene::create();
        ctx.director()->runWithScene(scene);
    }
    // The context is a member, so it outlives this call and is still there while pooled objects
    // are released.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }

    HeadlessContext ctx{{640, 960}, {640, 960}};
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(ClippingNodeTest, RectangleStencilClipsThroughTheClipRectangle) {
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(150, 150), Vec2(250, 250), Color4B::WHITE);
    ClippingNode* clip = clippedRedSquare(scene, stencil);
    Image picture = ctx.draw();
    EXPECT_TRUE(clip->lastVisitWasFast());
    EXPECT_EQ(at(picture, 200, 200), kRed);
    // One unit inside the stencil's corner, which spans 150 to 250 on both axes.
    EXPECT_EQ(at(picture, 151, 249), kRed);
    EXPECT_EQ(at(picture, 120, 120), kBlack) << "inside the square, outside the stencil";
    EXPECT_EQ(at(picture, 260, 200), kBlack);
}

TEST_F(ClippingNodeTest, SpriteStencilClipsByItsAlpha) {
    struct Case {
        bool inverted;
        uint32_t centre, corner;
    } cases[] = {{false, kRed, kBlack}, {true, kBlack, kRed}};
    for (const Case& c : cases) {
        Sprite* disc = Sprite::createWithTexture(discTexture());
        disc->setPosition(200, 200);
        ClippingNode* clip = clippedRedSquare(scene, disc);
        clip->setAlphaThreshold(0.5f);
        clip->setInverted(c.inverted);
        Image picture = ctx.draw();
        EXPECT_FALSE(clip->lastVisitWasFast());
        EXPECT_EQ(at(picture, 200, 200), c.centre) << c.inverted;
        // 45 above the centre is within the radius of 50. The point (155, 155) is 45 away on both
        // axes, about 64 in all, so it misses the disc but not its box.
        EXPECT_EQ(at(picture, 200, 245), c.centre) << "inside the disc's rim";
        EXPECT_EQ(at(picture, 155, 155), c.corner) << "in the sprite's box, outside the disc";
        EXPECT_EQ(at(picture, 120, 120), c.inverted ? kRed : kBlack) << "outside the sprite";
        EXPECT_EQ(at(picture, 400, 400), kBlack) << "outside the content";
        // Without this the next case would draw over this one's red.
        clip->removeFromParent();
    }
}

TEST_F(ClippingNodeTest, WholeSpriteCountsAtThresholdOne) {
    Sprite* disc = Sprite::createWithTexture(discTexture());
    disc->setPosition(200, 200);
    ClippingNode* clip = clippedRedSquare(scene, disc);
    Image picture = ctx.draw();
    EXPECT_TRUE(clip->lastVisitWasFast()) << "an upright sprite at threshold 1 is a rectangle";
    // The disc is transparent here, yet the point shows red because the whole box counts.
    EXPECT_EQ(at(picture, 155, 155), kRed);
    EXPECT_EQ(at(picture, 145, 145), kBlack);
}
