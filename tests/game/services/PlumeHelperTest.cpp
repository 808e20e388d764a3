/*
 * Checks the animation and text helpers against a running scene and a real sprite sheet. SetUp()
 * loads the sheet and starts the scene; the tests then attach nodes, start an action and step time
 * with wait() to read scale, position or running actions at chosen moments. The frame and texture
 * caches are shared, so the test that removes a sheet checks them directly.
 */
#include "engine/action/Actions.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/services/PlumeHelper.h"
#include "game/services/ToolHelper.h"
#include "game/GameFixture.h"

namespace {
class Plume : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Frames are looked up by name, so the sheet must be in the cache before a test asks for
        // an animation or a sprite.
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ImgRes/English_Head.plist");
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
    }
    eng::Scene* scene_ = nullptr;
};
}  // namespace

TEST_F(Plume, AnimationTakesTheNamedFramesInOrder) {
    eng::Animation* gift = PlumeHelper::createAnimation("pt_an_more_%d.png", 1, 6, 0.5f);
    ASSERT_EQ(gift->getFrames().size(), 6u);
    // Six frames of 0.5 s each.
    EXPECT_FLOAT_EQ(gift->getDuration(), 3.0f);
    // A first index above the last gives an empty animation, not null.
    EXPECT_TRUE(PlumeHelper::createAnimation("pt_an_more_%d.png", 4, 2, 0.5f)->getFrames().empty());
}

TEST_F(Plume, PressAnimationsLastSixTenthsAndEndAtRest) {
    // The second field is the scale expected 0.1 s into the action: one press shrinks both axes,
    // the other x alone.
    struct Case { eng::ActionInterval* (*make)(); eng::Vec2 squashedAt01; };
    for (const Case& c : {Case{PlumeHelper::createReboundAnimate, {0.85f, 0.85f}},
                          Case{PlumeHelper::createRebound2Animate, {0.7f, 1.0f}}}) {
        eng::Node* node = eng::Node::create();
        scene_->addChild(node);
        eng::ActionInterval* action = c.make();
        EXPECT_FLOAT_EQ(action->getDuration(), 0.6f);
        node->runAction(action);
        wait(0.1f);
        EXPECT_NEAR(node->getScaleX(), c.squashedAt01.x, 1e-4);
        EXPECT_NEAR(node->getScaleY(), c.squashedAt01.y, 1e-4);
        // Together with the 0.1 s above this passes the 0.6 s duration. The scale must be back at
        // exactly 1, or the button would stay deformed after the press.
        wait(0.6f);
        EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Plume, RemovingASheetDropsItsFramesAndTexture) {
    // Without this check the null below could just mean that the sheet was not loaded.
    ASSERT_NE(eng::SpriteFrameCache::getInstance()->findSpriteFrame("pt_title.png"), nullptr);
    // The argument is the bare sheet name; the helper itself finds the texture stored under the
    // folder and the .png ending.
    PlumeHelper::removeOnePlistFile("English_Head");
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->findSpriteFrame("pt_title.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey("ImgRes/English_Head.png"), nullptr);
}

TEST_F(Plume, LightSweepsAcrossASpriteForever) {
    eng::Sprite* star = eng::Sprite::createWithSpriteFrameName("pt_btn_rate.png");
    ASSERT_NE(star, nullptr);
    scene_->addChild(star);
    PlumeHelper::createDynamicLightShadow(PlumeHelper::LIGHT_SPRITE, star, "ImgRes/head/title_girl_eye.png");
    ASSERT_EQ(star->getChildrenCount(), 1u);
    auto* clip = dynamic_cast<eng::ClippingNode*>(star->getChildren()[0]);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    eng::Node* light = clip->getChildren()[0];
    float w = star->getContentSize().width;
    // The light starts one sprite width to the left, is one width to the right after 2 s and back
    // at its start after 4 s.
    EXPECT_FLOAT_EQ(light->getPositionX(), -w);
    wait(2.0f);
    EXPECT_NEAR(light->getPositionX(), w, 0.5f);
    wait(2.0f);
    EXPECT_NEAR(light->getPositionX(), -w, 0.5f);
    ctx().draw();  // the shaped stencil draws without faults
    // Other node kinds are left alone.
    eng::Node* plain = eng::Node::create();
    PlumeHelper::createDynamicLightShadow(7, plain, "ImgRes/head/title_girl_eye.png");
    EXPECT_EQ(plain->getChildrenCount(), 0u);
}

TEST_F(Plume, TextIsCutWhereItStopsFittingTheWidth) {
    const std::string text = "Mirabel eyes";
    const std::string font = "font/DejaVuSans.ttf";
    EXPECT_TRUE(ToolHelper::parseWithWidthUTF_8(text, 0, font, 24).empty());
    EXPECT_EQ(ToolHelper::parseWithWidthUTF_8(text, 10000, font, 24).size(), text.size());
    size_t previous = 0;
    for (float width : {20.0f, 60.0f, 120.0f}) {
        size_t taken = ToolHelper::parseWithWidthUTF_8(text, width, font, 24).size();
        // previous holds the length cut at the narrower width, so more room may not give less
        // text. Nothing may fit at 20, which is why the check for a non-empty cut waits until
        // after the loop.
        EXPECT_GE(taken, previous) << width;
        EXPECT_LT(taken, text.size()) << width;
        previous = taken;
    }
    EXPECT_GT(previous, 0u);
    // A stray continuation byte counts as one character; a missing font falls back to the
    // system font.
    EXPECT_EQ(ToolHelper::parseWithWidthUTF_8("a\x80z", 10000, "font/missing.ttf", 24).size(), 3u);
}

TEST_F(Plume, PressDuringTheEntranceSnapsToTheRestingPlaceThenSquashes) {
    eng::Node* button = eng::Node::create();
    scene_->addChild(button);
    button->setPosition(-100, 50);
    button->setScale(5.0f);
    // The resting place is passed beside the action, because a press that cuts the entrance short
    // has to know where it would have ended.
    PlumeHelper::runEntrance(button,
                             eng::Spawn::create({eng::MoveTo::create(0.5f, {70, 50}), eng::ScaleTo::create(0.5f, 1.0f)}),
                             {70, 50});
    wait(0.25f);
    // Shows that the entrance is still under way: after 0.25 of 0.5 s a steady move from -100 to
    // 70 is near -15.
    ASSERT_LT(button->getPositionX(), 60.0f);
    int done = 0;
    PlumeHelper::pressButton(button, [&done] { ++done; });
    // No time has passed since the press, so the jump to the resting place happens within
    // pressButton itself.
    EXPECT_TRUE(button->getPosition().fuzzyEquals({70, 50}, 1e-4f));
    wait(0.1f);
    // 0.7 is the squash of createRebound2Animate measured from a scale of 1, so the larger
    // entrance scale must be gone too.
    EXPECT_NEAR(button->getScaleX(), 0.7f, 1e-4);
    EXPECT_EQ(done, 0);
    // 0.65 s after the press the 0.6 s squash is over. The callback runs then, once, and not at
    // the touch.
    wait(0.55f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(button->getPosition().fuzzyEquals({70, 50}, 1e-4f));
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}
