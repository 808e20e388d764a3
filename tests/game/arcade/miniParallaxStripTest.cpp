#include <algorithm>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/arcade/miniParallaxStrip.h"

// The pair must stay side by side and cover the screen whatever the steps: a gap or an
// overlap between the two pictures shows as a seam in the scrolling scenery.
TEST(miniParallaxStrip, ThePairStaysSeamlessAndCoversTheScreenWhileScrolling) {
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    miniParallaxStrip strip;
    // No sheet is loaded: the pictures are empty sprites of the canvas size.
    strip.build(parent.get(), "no_such_frame.png", {661, 200}, 90, 1);
    ASSERT_EQ(parent->getChildrenCount(), 2u);
    auto* a = static_cast<eng::Sprite*>(parent->getChildren()[0]);
    auto* b = static_cast<eng::Sprite*>(parent->getChildren()[1]);
    EXPECT_EQ(a->getPositionY(), 90);
    const float width = 660;
    // Steps from a slow start to the fastest speed and a long jump over most of a picture.
    for (float d : {0.1f, 3.5f, 8.3f, 0.7f, 12.0f, 659.0f, 5.0f, 1.0f}) {
        for (int i = 0; i < 300; ++i) {
            strip.scroll(d);
            float left = std::min(a->getPositionX(), b->getPositionX());
            float right = std::max(a->getPositionX(), b->getPositionX());
            ASSERT_NEAR(right - left, width, 1e-2f) << "step " << d << " frame " << i;
            ASSERT_LE(left, 0) << "step " << d << " frame " << i;
            ASSERT_GT(left, -width) << "step " << d << " frame " << i;
            ASSERT_GE(right + width, 640) << "step " << d << " frame " << i;
        }
    }
    // No director drains the pool here: the nodes made above go with it.
    eng::AutoreleasePool::getInstance().clear();
}
