#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Pictures.h"
#include "engine/app/HeadlessContext.h"
#include "engine/backend/SdlRenderDevice.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// Every texel differs from its neighbours and the alpha varies, so a texel sampled from the
// wrong place or blended another way shows.
Texture2D* patterned() {
    return testpics::makeTexture(150, 110, [](int x, int y) {
        const uint32_t c = uint32_t(x * 73 + y * 151) * 2654435761u;
        return (c & 0xffffff00u) | uint32_t(96 + (x + y) % 160);
    });
}

struct Look {
    float scale = 0.66f;
    float scaleStep = 0;  // added every frame: a scale that never settles
    bool flipped = false;
    Color3B tint{255, 255, 255};
    uint8_t opacity = 255;
    BlendMode blend = BlendMode::Alpha;
};

struct Drawn {
    Image picture;
    unsigned copyDraws = 0;
};

// Four frames of a striped background under one scaled sprite at a fractional position; the
// last frame's picture.
Drawn drawFrames(HeadlessContext& ctx, const Look& look, bool copies, Texture2D* texture) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(LayerColor::create({40, 120, 200, 255}, 640, 960));
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(313.6f, 480.3f);
    sprite->setFlippedX(look.flipped);
    sprite->setColor(look.tint);
    sprite->setOpacity(look.opacity);
    sprite->setBlendMode(look.blend);
    scene->addChild(sprite);
    auto* device = static_cast<SdlRenderDevice*>(ctx.device());
    device->setScaledCopies(copies);
    const unsigned before = device->getScaledCopyDraws();
    Image picture;
    for (int frame = 0; frame < 4; ++frame) {
        sprite->setScale(look.scale + look.scaleStep * float(frame));
        picture = ctx.draw();
    }
    device->setScaledCopies(true);
    return {std::move(picture), device->getScaledCopyDraws() - before};
}

int largestChannelDifference(const Image& a, const Image& b) {
    int most = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) most = std::max(most, std::abs(int(a.pixels()[i]) - int(b.pixels()[i])));
    return most;
}

}  // namespace

// A copy at the drawn size covers and samples the pixels the scaled drawing does. SDL blends
// the copy's plain blit with its own rounding (a shift by 8 bits where the scaled drawing
// divides by 255), so a channel may come out up to 2 levels apart; a texel taken from the
// wrong place, or a pixel covered that was not, differs by far more in this picture.
TEST(ScaledCopy, PictureAtASettledScaleLooksAsDrawnScaledEveryFrame) {
    HeadlessContext ctx({640, 960});
    ASSERT_TRUE(ctx.ok());
    const struct {
        const char* what;
        Look look;
        bool copied;
    } cases[] = {
        {"scaled down", {}, true},
        {"scaled down a little", {.scale = 0.93f}, true},
        {"flipped", {.flipped = true}, true},
        {"tinted and half transparent", {.tint = {250, 180, 90}, .opacity = 128}, true},
        {"added", {.blend = BlendMode::Additive}, true},
        {"scaled up: no copy bigger than the texture", {.scale = 1.5f}, false},
        {"a scale that changes every frame", {.scaleStep = 0.01f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Texture2D> texture(patterned());
        const Drawn scaled = drawFrames(ctx, c.look, false, texture.get());
        const Drawn copied = drawFrames(ctx, c.look, true, texture.get());
        ASSERT_EQ(scaled.picture.width(), copied.picture.width());
        EXPECT_EQ(scaled.copyDraws, 0u);
        EXPECT_EQ(copied.copyDraws > 0, c.copied);
        EXPECT_LE(largestChannelDifference(scaled.picture, copied.picture), 2);
    }
}

TEST(ScaledCopy, NewPixelsReplaceTheCopy) {
    HeadlessContext ctx({640, 960});
    ASSERT_TRUE(ctx.ok());
    RefPtr<Texture2D> texture(patterned());
    ASSERT_GT(drawFrames(ctx, {}, true, texture.get()).copyDraws, 0u);
    std::vector<uint8_t> rgba(150 * 110 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;
    Image red;
    red.initWithRGBA(150, 110, std::move(rgba));
    texture->updateImage(red);
    const Drawn after = drawFrames(ctx, {}, true, texture.get());
    EXPECT_EQ(testpics::at(after.picture, {313.6f, 480.3f}), 0xff0000ffu);
}
