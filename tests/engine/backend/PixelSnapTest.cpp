/*
 * Checks pixel snapping twice over: on single quads through snapQuadToPixels, and on whole
 * pictures drawn by the headless renderer. The quad cases state which shapes may move and where
 * they land. The picture tests render the same sprite with snapping off and on, then look for a
 * pure shift or for no change at all. The renderer's snapping flag outlives a single draw, so
 * renderSprite turns it back on after each picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Pictures.h"
#include "engine/app/HeadlessContext.h"
#include "engine/backend/PixelSnap.h"
#include "engine/backend/SdlRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// Corners bottom-left, bottom-right, top-left, top-right of a w x h quad at (x, y) (top-left,
// y down) showing texels [u0, u1] x [v0, v1] of a 64 x 64 texture.
struct QuadSpec {
    float x, y, w, h, u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Builds the corners unturned, then rotates them about the top-left corner, which therefore stays
// at (x, y) for any angle. With y pointing down, a positive angle turns clockwise on screen.
void makeQuad(const QuadSpec& s, Vertex q[4], float turnDegrees = 0) {
    const float xs[4] = {s.x, s.x + s.w, s.x, s.x + s.w}, ys[4] = {s.y + s.h, s.y + s.h, s.y, s.y};
    const float us[4] = {s.u0, s.u1, s.u0, s.u1}, vs[4] = {s.v1, s.v1, s.v0, s.v0};
    const float a = turnDegrees * 3.14159265f / 180, c = std::cos(a), sn = std::sin(a);
    for (int i = 0; i < 4; ++i) {
        const float dx = xs[i] - s.x, dy = ys[i] - s.y;
        q[i] = {s.x + dx * c - dy * sn, s.y + dx * sn + dy * c, Color4B::WHITE, us[i], vs[i]};
    }
}

}  // namespace

TEST(PixelSnap, OnlyUprightQuadsAtOneTexelPerPixelMoveOntoThePixelGrid) {
    struct Case {
        const char* what;
        QuadSpec quad;
        float turn;
        int tex;  // texture side, 0 for an untextured quad
        bool snaps;
        float left, top;  // where a snapped quad's top-left lands
    };
    // A quad may snap when its size in pixels matches its texels: the atlas part spans u from 0.5
    // to 1 of 64 texels, which is 32 texels over 32 pixels. Positions round to the nearest pixel,
    // so 313.6 becomes 314 and 10.5 becomes 11. The last case turns by 0.05 degrees, which moves
    // the far corners by about 64 * 0.00087 = 0.056 pixel.
    const Case cases[] = {
        {"float noise", {149.999985f, 200.00003f, 64.00004f, 63.99998f}, 0, 64, true, 150, 200},
        {"fractional x", {313.6f, 100.4f, 64, 64}, 0, 64, true, 314, 100},
        {"untextured, fractional", {10.5f, 20.25f, 30, 40}, 0, 0, true, 11, 20},
        {"part of an atlas", {0.3f, 0.7f, 32, 16, 0.5f, 0.25f, 1.0f, 0.5f}, 0, 64, true, 0, 1},
        {"rotated", {100.4f, 100, 64, 64}, 10, 64, false, 0, 0},
        {"scaled between pixels", {100.4f, 100, 96.5f, 96.5f}, 0, 64, false, 0, 0},
        {"whole size, two pixels a texel", {100.4f, 100, 128, 128}, 0, 64, false, 0, 0},
        {"turned a hair beyond the tolerance", {100.4f, 100, 64, 64}, 0.05f, 64, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vertex q[4], before[4];
        makeQuad(c.quad, q, c.turn);
        // Copied after the turn and before the snap, as the reference for both outcomes.
        std::copy(q, q + 4, before);
        ASSERT_EQ(snapQuadToPixels(q, c.tex, c.tex), c.snaps);
        if (!c.snaps) {
            // A refused quad must come back bit for bit, not merely close.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(&q[i], &before[i], sizeof(Vertex)), 0);
            continue;
        }
        EXPECT_EQ(q[2].x, c.left);
        EXPECT_EQ(q[2].y, c.top);
        // Corner 1 minus corner 0 is the width and corner 0 minus corner 2 the height, so both
        // edges must land on the grid, not just the top-left corner.
        EXPECT_EQ(q[1].x - q[0].x, std::round(c.quad.w));
        EXPECT_EQ(q[0].y - q[2].y, std::round(c.quad.h));
        for (int i = 0; i < 4; ++i) {
            // Rounding moves a corner by at most half a pixel; the tolerance allows for a size
            // that was slightly off as well.
            EXPECT_LE(std::fabs(q[i].x - before[i].x), 0.5f + kPixelSnapTolerance);
            EXPECT_LE(std::fabs(q[i].y - before[i].y), 0.5f + kPixelSnapTolerance);
            // Texture coordinates must fall on whole texels too; an untextured quad has no texels
            // to check.
            if (c.tex) {
                EXPECT_EQ(q[i].u * c.tex, std::round(q[i].u * c.tex));
            }
        }
    }
}

namespace {

// Renders one patterned sprite with snapping on or off.
Image renderSprite(HeadlessContext& ctx, Vec2 position, float rotation, float scale, bool snapping) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Every texel differs from its neighbours, so a picture moved by a pixel shows it.
    Sprite* sprite = Sprite::createWithTexture(testpics::makeTexture(
        40, 30, [](int x, int y) { return (uint32_t(x * 73 + y * 151) * 2654435761u) | 0xffu; }));
    sprite->setPosition(position.x, position.y);
    sprite->setRotation(rotation);
    sprite->setScale(scale);
    scene->addChild(sprite);
    static_cast<SdlRenderDevice*>(ctx.device())->setPixelSnapping(snapping);
    Image picture = ctx.draw();
    // Snapping goes back on so that a picture drawn without it does not affect later draws.
    static_cast<SdlRenderDevice*>(ctx.device())->setPixelSnapping(true);
    return picture;
}

// Pixels that differ between a and b moved by (dx, dy).
int differences(const Image& a, const Image& b, int dx, int dy) {
    int n = 0;
    // The outermost pixels are skipped so that a shift of one pixel still reads inside b.
    for (int y = 1; y + 1 < a.height(); ++y)
        for (int x = 1; x + 1 < a.width(); ++x) n += a.pixelAt(x, y) != b.pixelAt(x + dx, y + dy);
    return n;
}

}  // namespace

TEST(PixelSnap, SnappedPictureIsTheUnsnappedOneMovedByAtMostAPixel) {
    HeadlessContext ctx({640, 960});
    ASSERT_TRUE(ctx.ok());
    const Image plain = renderSprite(ctx, {313.6f, 480.3f}, 0, 1, false);
    const Image snapped = renderSprite(ctx, {313.6f, 480.3f}, 0, 1, true);
    // -1 marks that no shift has been tried yet, since a real count is never negative.
    int best = -1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int d = differences(plain, snapped, dx, dy);
            if (best < 0 || d < best) best = d;
        }
    // One of the nine shifts must match with no differing pixel; a stretched or blurred sprite
    // would match none of them.
    EXPECT_EQ(best, 0);
}

TEST(PixelSnap, RotatedAndScaledSpritesDrawAsBefore) {
    HeadlessContext ctx({640, 960});
    ASSERT_TRUE(ctx.ok());
    // Neither case qualifies for snapping: one is turned by 30 degrees, the other makes the 40 x
    // 30 sprite 54.8 x 41.1 pixels.
    const struct {
        float rotation, scale;
    } cases[] = {{30, 1}, {0, 1.37f}};
    for (const auto& c : cases) {
        const Image plain = renderSprite(ctx, {313.6f, 480.3f}, c.rotation, c.scale, false);
        const Image snapped = renderSprite(ctx, {313.6f, 480.3f}, c.rotation, c.scale, true);
        EXPECT_EQ(plain.pixels(), snapped.pixels()) << "rotation " << c.rotation << " scale " << c.scale;
    }
}
