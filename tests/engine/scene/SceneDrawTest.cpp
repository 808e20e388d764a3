/*
 * Runs whole frames against a fake device that records batches of triangles instead of drawing
 * them, then checks what the renderer sent. Each test builds nodes under the fixture's running
 * scene, calls frame(), and reads the recorded calls, turning vertices back into design units with
 * corner(). The recording is emptied when a frame begins, so it holds the last frame only, and a
 * reference into it must be taken again after the next frame().
 */
#include <vector>

#include "SheetFixture.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace eng;

namespace {

// Keeps what the renderer hands over, in device pixels.
class RecordingDevice : public RenderDevice {
public:
    struct Call {
        Texture2D* texture;
        BlendMode blend;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Call> calls;

    void beginFrame(const Color4B&) override { calls.clear(); }
    // Copies both arrays out of the pointer ranges, so the recording does not depend on how long
    // the caller's buffers live. The texture stays a plain pointer and is not kept alive.
    void drawTriangles(Texture2D* texture, const Vertex* v, int vc, const int* idx, int ic, BlendMode blend) override {
        calls.push_back({texture, blend, {v, v + vc}, {idx, idx + ic}});
    }
    void setClipRect(const Rect*) override {}
    void endFrame() override {}
    // Equals the frame size and the design size set in DrawTest, so one design unit covers one
    // device pixel.
    Size getPixelSize() const override { return {640, 960}; }
    bool readPixels(Image&) override { return false; }
    unsigned getDrawCalls() const override { return unsigned(calls.size()); }

    // Joins the calls in the order they arrived, so draw order can be checked across batches.
    std::vector<Vertex> allVertices() const {
        std::vector<Vertex> out;
        for (const Call& c : calls) out.insert(out.end(), c.vertices.begin(), c.vertices.end());
        return out;
    }
};

class DrawTest : public SheetTest {
protected:
    // The base class goes first: it resets the director and writes the sheet that the last step
    // loads. The device must be set before the first frame().
    void SetUp() override {
        SheetTest::SetUp();
        director = Director::getInstance();
        director->setFrameSize({640, 960});
        director->setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
        director->setRenderDevice(&device);
        scene = Scene::create();
        director->runWithScene(scene);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    }
    // The director holds a pointer to the device member, so it is reset while this fixture still
    // exists.
    void TearDown() override {
        Director::reset();
        SheetTest::TearDown();
    }
    // Passing true makes the loop draw, unlike step() in the base fixture, which only advances
    // time.
    void frame() { director->mainLoop(1 / 60.f, true); }
    // Bottom-left corner of a quad, back in design units.
    Vec2 corner(const Vertex& v) const { return director->convertToDesign({v.x, v.y}); }

    RecordingDevice device;
    Director* director = nullptr;
    Scene* scene = nullptr;
};

// Allows a small error because positions have gone to device pixels and back in floats.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

}  // namespace

TEST_F(DrawTest, TrimmedFlippedTintedSpriteQuad) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim.png");
    sprite->setPosition(100, 200);
    sprite->setColor({255, 0, 128});
    sprite->setOpacity(128);
    scene->addChild(sprite);
    frame();
    ASSERT_EQ(device.calls.size(), 1u);
    const std::vector<Vertex>& q = device.calls[0].vertices;
    ASSERT_EQ(q.size(), 4u);
    // The 8 x 8 box is centred on (100, 200); the 4 x 6 rect sits 3 across, 0 up inside it.
    expectNear(corner(q[0]), {99, 196});
    // Vertex 3 is the corner opposite vertex 0: 99 + 4 = 103 and 196 + 6 = 202.
    expectNear(corner(q[3]), {103, 202});
    // The frame rect is {8,1},{4,6} in a 16 x 8 picture, so u runs from 8/16 to 12/16. Picture
    // rows count downwards, so the quad's bottom takes row 1 + 6 = 7 and its top row 1.
    EXPECT_FLOAT_EQ(q[0].u, 8 / 16.f);
    EXPECT_FLOAT_EQ(q[0].v, 7 / 8.f) << "bottom of the quad reads the rect's last row";
    EXPECT_FLOAT_EQ(q[3].u, 12 / 16.f);
    EXPECT_FLOAT_EQ(q[3].v, 1 / 8.f);
    // The colour channels are not multiplied by the opacity, which only sets alpha.
    EXPECT_EQ(q[0].color, Color4B(255, 0, 128, 128));
    EXPECT_EQ(device.calls[0].blend, BlendMode::Alpha);

    sprite->setFlippedX(true);
    frame();
    // The frame just drawn cleared the calls that q referred to, so the vertices are fetched anew.
    const std::vector<Vertex>& f = device.calls[0].vertices;
    EXPECT_FLOAT_EQ(f[0].u, 12 / 16.f);
    // Mirrored, the free space on the left is 8 - 3 - 4 = 1, so the quad starts at 96 + 1 = 97.
    expectNear(corner(f[0]), {97, 196});
}

TEST_F(DrawTest, CachedQuadsFollowAncestorsEvenAfterQueries) {
    Node* parent = Node::create();
    Node* middle = Node::create();
    Sprite* sprite = Sprite::createWithSpriteFrameName("full.png");
    scene->addChild(parent);
    parent->addChild(middle);
    middle->addChild(sprite);
    frame();
    // An 8 x 8 sprite centred on the origin starts at -4.
    expectNear(corner(device.calls[0].vertices[0]), {-4, -4});

    // A query between frames rebuilds the local transform; the visit must still notice.
    parent->setPosition(50, 60);
    (void)parent->getBoundingBox();
    frame();
    expectNear(corner(device.calls[0].vertices[0]), {46, 56});

    // Moved while hidden, shown again: drawn where it is now.
    middle->setVisible(false);
    // This frame passes the parent but stops at the hidden node. The one after the move does so
    // too, so a change remembered for a single frame would be lost before the sprite is drawn
    // again.
    frame();
    EXPECT_TRUE(device.calls.empty()) << "hidden subtrees are skipped";
    parent->setPosition(10, 10);
    frame();
    middle->setVisible(true);
    frame();
    expectNear(corner(device.calls[0].vertices[0]), {6, 6});

    // Moving to another parent recomputes the device transform too.
    Node* other = Node::create();
    other->setPosition(300, 300);
    scene->addChild(other);
    // Removal drops the old parent's reference, so the test holds one of its own until the new
    // parent has the sprite.
    sprite->retain();
    sprite->removeFromParentAndCleanup(false);
    other->addChild(sprite);
    sprite->release();
    frame();
    // The sprite's own position never changed; only its chain of ancestors did, giving 300 - 4 =
    // 296.
    expectNear(corner(device.calls[0].vertices[0]), {296, 296});
}

TEST_F(DrawTest, DrawOrderFollowsZAndOneAtlasMakesOneBatch) {
    std::vector<Sprite*> sprites;
    const int zs[] = {2, -1, 0, 2, -1};
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("full.png");
        s->setPosition(float(i * 10), 0);
        scene->addChild(s, zs[i]);
    }
    frame();
    ASSERT_EQ(device.calls.size(), 1u) << "same texture and blend: one call";
    std::vector<Vertex> v = device.allVertices();
    ASSERT_EQ(v.size(), 20u);
    const float expectedX[] = {10, 40, 20, 0, 30};  // z -1, -1, 0, 2, 2 in insertion order
    // Each quad has four vertices, so the quad drawn in place i starts at vertex 4 * i, and its
    // left edge lies 4 left of the sprite's centre.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(corner(v[size_t(i) * 4]).x, expectedX[i] - 4, 1e-3f);
}

TEST_F(DrawTest, OpaqueLayersSkipBlendingAndDrawNodesFillPolygons) {
    LayerColor* solid = LayerColor::create({10, 20, 30, 255}, 100, 50);
    // Created without a size, this layer covers the whole 640 x 960 design area, as the corner
    // check below shows.
    LayerColor* dim = LayerColor::create({0, 0, 0, 128});
    DrawNode* shape = DrawNode::create();
    shape->drawSolidRect({0, 0}, {10, 20}, {255, 255, 255, 255});
    const Vec2 triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    // The fill is fully transparent and adds no triangles, so this polygon contributes only its
    // border, one quad per edge.
    shape->drawPolygon(triangle, 3, {0, 0, 0, 0}, 2, {255, 0, 0, 255});
    scene->addChild(solid);
    scene->addChild(dim);
    scene->addChild(shape);
    frame();
    // The dim layer and the shape share "no texture, blended" and go out together.
    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0].blend, BlendMode::Opaque);
    expectNear(corner(device.calls[0].vertices[3]), {100, 50});
    EXPECT_EQ(device.calls[1].blend, BlendMode::Alpha);
    expectNear(corner(device.calls[1].vertices[3]), {640, 960});
    EXPECT_EQ(device.calls[1].texture, nullptr);
    // That is 6 + 6 + 18 = 30 indices: the dim layer, the solid rect and the triangle's border.
    EXPECT_EQ(device.calls[1].indices.size(), 6u + 6u + 3 * 6u) << "quad, a fan of two triangles, three border quads";
    ASSERT_EQ(shape->getPolygons().size(), 2u);
    EXPECT_EQ(shape->getPolygons()[0].points[2], Vec2(10, 20));

    solid->setOpacity(200);
    frame();
    // The blend mode follows the current opacity, not the one given at creation. The solid layer
    // is still first in order, so vertex 0 remains its own.
    EXPECT_EQ(device.calls[0].blend, BlendMode::Alpha);
    EXPECT_EQ(device.calls[0].vertices[0].color, Color4B(10, 20, 30, 200));
}

TEST_F(DrawTest, DrawingMayRemoveLaterSiblings) {
    // Removes a sibling from inside draw(), while the scene is still going through its children.
    // The pointer is cleared afterwards so that the second frame does not touch a node that may be
    // gone.
    struct Remover : Node {
        Node* victim = nullptr;
        void draw(Renderer&, const AffineTransform&) override {
            if (victim) victim->removeFromParent();
            victim = nullptr;
        }
    };
    auto* remover = createRef<Remover>();
    Sprite* victim = Sprite::createWithSpriteFrameName("full.png");
    Sprite* last = Sprite::createWithSpriteFrameName("trim.png");
    remover->victim = victim;
    scene->addChild(remover);
    scene->addChild(victim);
    scene->addChild(last);
    frame();
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    frame();
    // The remover emits nothing and the victim is gone, so the four vertices belong to the last
    // sprite.
    ASSERT_EQ(device.calls.size(), 1u);
    EXPECT_EQ(device.calls[0].vertices.size(), 4u);
}
