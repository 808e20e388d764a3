// Frame animation: frames by their delays, loops, and the original frame coming back.
#include "ActionTestSupport.h"
#include "engine/media/Image.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

namespace eng::test {
namespace {

// Gives each test one sprite and four distinguishable frames. The sprite starts on frame 0, which
// no test animation uses, so a return to 0 can only mean the original frame came back.
class AnimateFixture : public ActionFixture {
protected:
    void SetUp() override {
        Image image;
        // A fatal failure here keeps the test body from running without a texture. Four channel
        // bytes for each of 8 x 2 pixels make 64.
        ASSERT_TRUE(image.initWithRGBA(8, 2, std::vector<uint8_t>(8 * 2 * 4, 255)));
        texture_ = Texture2D::createWithImage(image);
        // Cuts the strip into 2 x 2 squares at x = 0, 2, 4 and 6, the last ending on the right
        // edge.
        for (int i = 0; i < 4; ++i) frames_.emplace_back(SpriteFrame::create(texture_, Rect(2.0f * i, 0, 2, 2)));
        sprite_ = Sprite::createWithSpriteFrame(frames_[0]);
        kept_.emplace_back(sprite_);
    }

    Animation* animation(std::vector<int> indices, float delay, unsigned loops) {
        std::vector<SpriteFrame*> list;
        for (int i : indices) list.push_back(frames_[i]);
        return Animation::createWithSpriteFrames(list, delay, loops);
    }

    // Compares frame pointers, because the all-white image makes every frame look alike. Gives -1
    // when the sprite shows none of the four.
    int shownIndex() const {
        for (size_t i = 0; i < frames_.size(); ++i)
            if (sprite_->getSpriteFrame() == frames_[i].get()) return int(i);
        return -1;
    }

    RefPtr<Texture2D> texture_;
    std::vector<RefPtr<SpriteFrame>> frames_;
    Sprite* sprite_ = nullptr;
};

TEST_F(AnimateFixture, EachFrameShowsOnTheStepThatReachesItsTimeLoopAfterLoop) {
    Animate* animate = run(Animate::create(animation({1, 2, 3}, 0.5f, 2)), sprite_);
    EXPECT_FLOAT_EQ(animate->getDuration(), 3.0f);
    // Frame k of loop l is due at (3l + k) * 0.5 s, i.e. after 30 * (3l + k) steps.
    std::vector<int> shownAt;
    int last = shownIndex();
    // Two loops of three frames end at step 180, so the last 20 steps also prove that finishing
    // changes nothing.
    for (int step = 1; step <= 200; ++step) {
        manager().update(1 / 60.0f);
        if (shownIndex() != last) shownAt.push_back(step);
        last = shownIndex();
    }
    // The first frame is due at time 0 but appears at step 1, the first update.
    EXPECT_EQ(shownAt, (std::vector<int>{1, 30, 60, 90, 120, 150}));
    EXPECT_EQ(shownIndex(), 3);
}

TEST_F(AnimateFixture, RestoresTheOriginalFrameWhenAsked) {
    for (bool restore : {true, false}) {
        sprite_->setSpriteFrame(frames_[0]);
        Animation* a = animation({1, 2}, 0.1f, 1);
        a->setRestoreOriginalFrame(restore);
        Animate* animate = run(Animate::create(a), sprite_);
        // Step 8 is past the switch at step 6 and short of the end at step 12.
        steps(8, 1 / 60.0f);
        EXPECT_EQ(shownIndex(), 2);
        // Stopped midway it restores too.
        steps(10, 1 / 60.0f);
        EXPECT_EQ(shownIndex(), restore ? 0 : 2) << restore;

        // Without restoring, the first run left the sprite on frame 2.
        sprite_->setSpriteFrame(frames_[0]);
        animate = run(Animate::create(a), sprite_);
        steps(2, 1 / 60.0f);
        manager().removeAction(animate);
        EXPECT_EQ(shownIndex(), restore ? 0 : 1) << restore;
    }
}

TEST_F(AnimateFixture, ReversePlaysTheFramesBackwardsAndPlainNodesAreIgnored) {
    Animate* backwards = Animate::create(animation({1, 2, 3}, 0.1f, 1))->reverse();
    ASSERT_NE(backwards, nullptr);
    run(backwards, sprite_);
    steps(1, 1 / 60.0f);
    EXPECT_EQ(shownIndex(), 3);
    // 21 steps in all pass the 18 that three frames take.
    steps(20, 1 / 60.0f);
    EXPECT_EQ(shownIndex(), 1);

    Node* plain = makeNode();
    run(Animate::create(animation({1, 2}, 0.1f, 1)), plain);
    // The action still runs out its 12 steps on a node that is no sprite, and is then removed.
    steps(20, 1 / 60.0f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng::test
