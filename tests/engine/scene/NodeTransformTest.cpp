/*
 * Checks node geometry against positions worked out by hand. A Pose describes one node, makeNode
 * builds it, and the table test links a chain of poses into a parent-child line and converts a
 * point from the innermost node to world space and back. The later tests cover the world position
 * and the bounding box, including the box after each kind of change to the node.
 */
#include <functional>

#include "SceneTestSupport.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {

// The tables fill this by position and leave off trailing fields, so a new field belongs at the
// end with a default that changes nothing.
struct Pose {
    Vec2 position;
    Vec2 anchor;
    Size size{100, 50};
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    bool ignoreAnchor = false;
};

// Returns a node that only the pool holds; the caller keeps it with a RefPtr or a parent.
Node* makeNode(const Pose& p) {
    Node* n = Node::create();
    n->setContentSize(p.size);
    n->setAnchorPoint(p.anchor);
    n->setPosition(p.position);
    n->setRotation(p.rotation);
    n->setScale(p.scaleX, p.scaleY);
    n->setIgnoreAnchorPointForPosition(p.ignoreAnchor);
    return n;
}

struct TransformCase {
    const char* name;
    std::vector<Pose> chain;  // outermost first; the last one is the node under test
    Vec2 local;
    Vec2 world;
};

const Vec2 kMid{0.5f, 0.5f};

// The ignore-anchor row with scale 2 puts the unscaled origin at (10, 20) and so the anchor at
// (60, 45); the origin's offset (-50, -25) doubles to (-100, -50), giving (-40, -5). In the last
// row, local (5, 5) is the child's anchor, at (30, 20) in the parent. That is (10, 0) from the
// parent's anchor, (20, 0) after scaling and (-20, 0) after the half turn, hence (80, 100).
const TransformCase kCases[] = {
    {"anchor sits on position", {{{200, 300}, kMid}}, {0, 0}, {150, 275}},
    {"far corner", {{{200, 300}, kMid}}, {100, 50}, {250, 325}},
    {"scale about anchor", {{{200, 300}, kMid, {100, 50}, 0, 2, 2}}, {0, 0}, {100, 250}},
    {"non-uniform scale", {{{200, 300}, kMid, {100, 50}, 0, 2, 0.5f}}, {100, 50}, {300, 312.5f}},
    // Clockwise with y up: left-bottom (-50,-25) from the anchor turns to (-25, +50).
    {"rotation is clockwise", {{{200, 300}, kMid, {100, 50}, 90}}, {0, 0}, {175, 350}},
    {"ignore anchor puts origin on position", {{{10, 20}, kMid, {100, 50}, 0, 1, 1, true}}, {0, 0}, {10, 20}},
    {"ignore anchor still scales about anchor", {{{10, 20}, kMid, {100, 50}, 0, 2, 2, true}}, {0, 0}, {-40, -5}},
    {"nested scale", {{{100, 100}, {}, {200, 200}, 0, 2, 2}, {{10, 10}, {}, {10, 10}}}, {0, 0}, {120, 120}},
    {"nested rotation", {{{100, 100}, {}, {200, 200}, 90}, {{10, 0}, {}, {10, 10}}}, {0, 0}, {100, 90}},
    {"nested rotated, scaled, anchored",
     {{{100, 100}, kMid, {40, 40}, 180, 2, 2}, {{30, 20}, kMid, {10, 10}}}, {5, 5}, {80, 100}},
};

}  // namespace

TEST_F(SceneTest, SpaceConversionsFollowPositionAnchorScaleAndRotation) {
    for (const TransformCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Node* root = nullptr;
        Node* node = nullptr;
        for (const Pose& pose : c.chain) {
            Node* n = makeNode(pose);
            if (node) node->addChild(n);
            else root = n;
            node = n;
        }
        // Holding the root is enough for the whole chain, since each parent owns its child.
        RefPtr<Node> keep(root);
        Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-3f);
        EXPECT_NEAR(world.y, c.world.y, 1e-3f);
        Vec2 back = node->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
        // AR variants measure from the anchor point.
        Vec2 ar = node->convertToNodeSpaceAR(world);
        Vec2 anchorPts = node->getAnchorPointInPoints();
        EXPECT_NEAR(ar.x, c.local.x - anchorPts.x, 1e-3f);
        EXPECT_NEAR(ar.y, c.local.y - anchorPts.y, 1e-3f);
        Vec2 again = node->convertToWorldSpaceAR(ar);
        EXPECT_NEAR(again.x, world.x, 1e-3f);
        EXPECT_NEAR(again.y, world.y, 1e-3f);
    }
}

TEST_F(SceneTest, WorldPositionIsTheAnchorInWorldSpace) {
    RefPtr<Node> parent = makeNode({{100, 100}, {}, {200, 200}, 90});
    // The child's own 45 degree turn must not matter, because the anchor is the point it turns
    // about. The parent's quarter turn takes (10, 0) to (0, -10), hence (100, 90).
    Node* child = makeNode({{10, 0}, kMid, {30, 30}, 45});
    parent->addChild(child);
    Vec2 p = child->getWorldPosition();
    EXPECT_NEAR(p.x, 100, 1e-3f);
    EXPECT_NEAR(p.y, 90, 1e-3f);
}

TEST_F(SceneTest, BoundingBoxIsTheTransformedContentInParentSpace) {
    RefPtr<Node> n = makeNode({{200, 300}, kMid, {100, 50}, 90});
    // A quarter turn swaps the sides to 50 by 100 around the centre (200, 300), so the minimum is
    // (175, 250). This read also fills the cache that the changes below must invalidate.
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 175, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 250, 1e-3f);
    EXPECT_NEAR(box.size.width, 50, 1e-3f);
    EXPECT_NEAR(box.size.height, 100, 1e-3f);

    // The cached transform is rebuilt after each change.
    n->setRotation(0);
    n->setScale(2);
    n->setPosition(0, 0);
    box = n->getBoundingBox();
    EXPECT_EQ(box, Rect(-100, -50, 200, 100));
    // Anchor and content size are changed one at a time with a read in between, so a setter that
    // failed to mark the transform stale would return the previous box.
    n->setAnchorPoint({0, 0});
    EXPECT_EQ(n->getBoundingBox(), Rect(0, 0, 200, 100));
    n->setContentSize({10, 10});
    EXPECT_EQ(n->getBoundingBox(), Rect(0, 0, 20, 20));
}
