/*
 * Compares two ways of blending a translucent panel over a picture: SDL's and the device's own
 * fill. A helper draws the same scene by either route, switched by pixel snapping, and returns the
 * pixels; the test runs it twice for each pairing of panel and place and allows no pixel to
 * differ. Both routes share one context, so the helper puts the device settings back after each
 * drawing.
 */
#include <gtest/gtest.h>

#include "Pictures.h"
#include "engine/app/HeadlessContext.h"
#include "engine/backend/SdlRenderDevice.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

using namespace eng;

namespace {

struct Where {
    Rect frame;  // the phone frame inside the target, as a desktop window has it (empty: all)
    Rect clip;   // a clipping panel around the dim one (empty: none)
};

// A patterned picture under a dim panel, drawn by SDL (snapping off) or by the device's own fill.
Image renderDimmed(HeadlessContext& ctx, Color4B dim, Rect panel, const Where& where, bool ownFill) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Every channel value shows up under the panel, so a rounding step apart is seen.
    Sprite* picture = Sprite::createWithTexture(testpics::makeTexture(
        256, 256, [](int x, int y) { return (uint32_t(x) << 24) | (uint32_t(255 - y) << 16) | (uint32_t(x ^ y) << 8) | 0xffu; }));
    picture->setPosition(320, 480);
    picture->setScale(2);
    scene->addChild(picture);
    LayerColor* shade = LayerColor::create(dim, panel.size.width, panel.size.height);
    shade->setPosition(panel.origin.x, panel.origin.y);
    // A zero width alone means no clipping panel; the other fields are then ignored.
    if (where.clip.size.width > 0) {
        ui::Layout* clip = ui::Layout::create();
        clip->setContentSize(where.clip.size);
        clip->setPosition(where.clip.origin);
        clip->setClippingEnabled(true);
        // A child's position is relative to its parent, so the clip's origin is taken off to keep
        // the shade in the same place. A panel at (37, 10) in a clip at (100, 150) goes to (-63,
        // -140).
        shade->setPosition(panel.origin.x - where.clip.origin.x, panel.origin.y - where.clip.origin.y);
        clip->addChild(shade);
        scene->addChild(clip);
    } else {
        scene->addChild(shade);
    }
    auto* device = static_cast<SdlRenderDevice*>(ctx.device());
    // Snapping and frame must be set before the scene is drawn, since they decide how and where
    // the fill happens.
    device->setPixelSnapping(ownFill);
    device->setFrame(where.frame);
    Director::getInstance()->drawScene();
    Image out;
    device->readPixels(out);
    // Reset only after the pixels are read, so the next call starts from the same settings.
    device->setFrame({});
    device->setPixelSnapping(true);
    return out;
}

}  // namespace

TEST(BlendFill, DimPanelsGiveSdlsOwnPixels) {
    HeadlessContext ctx({640, 960});
    ASSERT_TRUE(ctx.ok());
    // Alphas include both ends and their neighbours: 0, 1, 254 and 255. The panel at x -100, y 700
    // crosses the left edge and reaches y 1200, past the height of 960. A width of 101 is 25
    // groups of four and one pixel over.
    const struct {
        const char* what;
        Color4B dim;
        Rect panel;
    } cases[] = {
        {"dialog shade over the whole frame", {43, 34, 64, 150}, {0, 0, 640, 960}},
        {"nearly clear", {255, 255, 255, 1}, {0, 0, 640, 960}},
        {"nearly opaque, part off the frame", {10, 200, 30, 254}, {-100, 700, 400, 500}},
        {"opaque, inside", {255, 0, 128, 255}, {200, 200, 100, 50}},
        {"odd width, pixels past the last group of four", {200, 60, 10, 99}, {37, 10, 101, 33}},
        {"clear", {90, 90, 90, 0}, {0, 0, 640, 960}},
    };
    // Whole target, inset frame, clip alone, then frame and clip together. With six panels that
    // makes 24 compared pairs.
    const Where places[] = {{{}, {}}, {{40, 30, 560, 900}, {}}, {{}, {100, 150, 300, 200}},
                            {{24, 0, 600, 960}, {0, 700, 250, 400}}};
    for (const Where& where : places) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", frame x " << where.frame.origin.x << ", clip width "
                                            << where.clip.size.width);
            const Image sdl = renderDimmed(ctx, c.dim, c.panel, where, false);
            const Image own = renderDimmed(ctx, c.dim, c.panel, where, true);
            ASSERT_EQ(sdl.width(), own.width());
            // Differences are summed so that a mismatch gives one failure with its size, not one
            // per pixel.
            int differing = 0;
            for (int y = 0; y < sdl.height(); ++y)
                for (int x = 0; x < sdl.width(); ++x) differing += sdl.pixelAt(x, y) != own.pixelAt(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}
