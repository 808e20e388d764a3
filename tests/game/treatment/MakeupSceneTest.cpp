// The vision test and the make-up tools in the scene, on the built patients and tool bars:
// Role1Girl's third bar holds dj_pgj (dj_yj hidden beside it), dj_mt, dj_yanying and dj_jjm
// on page 1; Role3Sor's third bar holds dj_jjm.
#include <algorithm>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "game/GameSceneFixture.h"
#include "game/frame/BaseNode.h"
#include "game/makeup/UISelMakeup.h"
#include "game/services/TRUserData.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"
#include "support/SceneTouches.h"

namespace {
using Phase = eng::EventTouch::Phase;
using testsupport::centreOf;
using testsupport::pressBack;
using testsupport::tap;
using testsupport::touch;

// Drives the real scene through touches and reads the outcome from its getters. The helpers return
// after fixed waits or capped polling loops, so the next touch meets a scene that has settled. An
// ASSERT inside a helper leaves just that helper, not the calling test.
class MakeupScene : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The girl's lashes come locked in her third bar: this player bought them earlier.
        TRUserData::setPropLockStutas("Panel_Lock_dj_jjm", true);
    }
    // The patient and the bar are chosen before the screen is opened. EXPECT is used for the null
    // check because ASSERT cannot stand in a function that returns a value.
    UIEyes* openEyes(int patient, int variant) {
        EyesData::getInstance()->setRoleResPath(patient);
        UIEyes::setNextVariant(variant);
        GameManager::getInstance()->execute(EXECUTE_EYES);
        auto* scene = dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen());
        EXPECT_NE(scene, nullptr);
        wait(0.5f);
        return scene;
    }
    eng::Node* icon(UIEyes* scene, const char* name) { return scene->getPropPanel()->getChildByName(name); }
    // One point serves both as the drop target for tools and as the reference for distances, so
    // "on the eyes" in the cases means within 1 unit of it.
    eng::Vec2 eyes(UIEyes* scene) { return scene->getRoleLayout()->findWithByName("Panel_Eyes_Hit")->getWorldPosition(); }
    // The wait lets the page turn finish. Icon positions are read at the moment of the next tap or
    // drag, and a moving icon would be missed.
    void toPage1(UIEyes* scene) {
        tap(scene->getRoleLayout()->findWithByName("Button_Right"));
        wait(1.2f);
    }
    void dragTo(eng::Node* from, eng::Vec2 to) {
        eng::Vec2 start = centreOf(from);
        touch(Phase::BEGAN, start);
        // Ten moves with a frame after each, so the scene's per-frame work takes part in the drag.
        // From x 100 to x 300 the fifth move is at 200.
        for (int i = 1; i <= 10; ++i) {
            touch(Phase::MOVED, start + (to - start) * (i / 10.0f));
            wait(1.0f / 60.0f);
        }
        touch(Phase::ENDED, to);
    }
    // Picks the item of the open picker and lets it close.
    void choose(UIEyes* scene, int item) {
        ASSERT_NE(scene->getOpenPicker(), nullptr);
        wait(0.5f);
        tap(scene->getOpenPicker()->getLayout()->findWithByName("ListItem_" + std::to_string(item)));
        wait(2.5f);  // squash, fly-out, and the piece's half-second way in
    }
    void closePicker(UIEyes* scene) {
        ASSERT_NE(scene->getOpenPicker(), nullptr);
        wait(0.5f);
        tap(scene->getOpenPicker()->getLayout()->findWithByName("Button_Close"));
        wait(1.5f);
    }
    // A missing sprite or one without a frame gives an empty name, so the comparison fails with a
    // message instead of crashing.
    static std::string frameOf(eng::Sprite* s) { return s && s->getSpriteFrame() ? s->getSpriteFrame()->getName() : ""; }
    // Drags trial lens n (1..5) up to the eyes and lets go.
    void tryLens(UIEyes* scene, int n) {
        // Lenses are numbered from 1 but stored from 0. Press, move and release follow with no
        // frame between them, so a case can check the state right at the release.
        eng::Sprite* lens = scene->getTrialLenses().at(n - 1).get();
        eng::Vec2 from = lens->getWorldPosition();
        touch(Phase::BEGAN, from);
        touch(Phase::MOVED, from + eng::Vec2{0, 300});
        touch(Phase::ENDED, from + eng::Vec2{0, 300});
    }
    // Drops the test frame on the eyes and waits for the lens bar.
    UIEyes* startVisionTest() {
        UIEyes* scene = openEyes(0, 2);
        toPage1(scene);
        dragTo(icon(scene, "dj_pgj"), eyes(scene));
        // Waits at most 600 frames, about 10 seconds. That the bar exists is not enough: tryLens
        // reads lens positions once, so the bar must first have reached its height of 180.
        for (int i = 0; i < 600 && !(scene->getSubBar() && scene->getSubBar()->getPositionY() == 180); ++i) wait(1.0f / 60.0f);
        EXPECT_NE(scene->getSubBar(), nullptr);
        return scene;
    }
    void finishEye(UIEyes* scene) {
        // The count is read before the lens is tried, and the loop ends when it changes. The final
        // check then rejects both a timeout and a jump by two eyes.
        int eye = scene->getEyesTested();
        tryLens(scene, scene->getRightLensIndex());
        for (int i = 0; i < 600 && scene->getEyesTested() == eye; ++i) wait(1.0f / 60.0f);
        ASSERT_EQ(scene->getEyesTested(), eye + 1);
    }
};
}  // namespace

TEST_F(MakeupScene, WrongLensBlursAndReturnsRightLensStaysAndBothEyesSwapTheFrameForGlasses) {
    UIEyes* scene = startVisionTest();
    ASSERT_EQ(scene->getTrialLenses().size(), 5u);
    EXPECT_EQ(frameOf(scene->getVisionChart()), "dj_slb_4.png");
    int right = scene->getRightLensIndex();
    // Picks a lens exactly two steps from the right one and still within 1 to 5: right 3 gives 5,
    // right 4 gives 2.
    int wrong = right <= 3 ? right + 2 : right - 2;
    eng::Sprite* slot = scene->getTrialLenses()[wrong - 1].get();
    eng::Vec2 home = slot->getWorldPosition();
    tryLens(scene, wrong);
    EXPECT_FALSE(slot->isVisible());
    wait(2.0f);  // fitted, judged
    EXPECT_EQ(frameOf(scene->getVisionChart()), "dj_slb_2.png") << "two steps off reads blur 2";
    EXPECT_TRUE(scene->isFitting());
    // Touching the right lens now must have no effect. If it were accepted, the count of tested
    // eyes checked below would no longer be 0.
    tryLens(scene, right);  // ignored while a fit is judged
    wait(3.5f);
    EXPECT_EQ(frameOf(scene->getVisionChart()), "dj_slb_4.png") << "blurred again once the lens is out";
    EXPECT_FALSE(scene->isFitting());
    EXPECT_TRUE(slot->isVisible());
    EXPECT_EQ(slot->getWorldPosition(), home);
    EXPECT_EQ(scene->getEyesTested(), 0);

    eng::Sprite* firstSlot = scene->getTrialLenses()[right - 1].get();
    finishEye(scene);
    ASSERT_NE(scene->getFittedLens(0), nullptr);
    // The position is taken as soon as the eye counts as tested and compared exactly half a second
    // later, so a lens that drifts or flies back is noticed.
    eng::Vec2 fitted = scene->getFittedLens(0)->getWorldPosition();
    wait(0.5f);
    EXPECT_TRUE(firstSlot->isVisible()) << "the slot of the right lens fills again";
    EXPECT_EQ(scene->getFittedLens(0)->getWorldPosition(), fitted) << "the right lens stays before the eye";
    EXPECT_FALSE(scene->isVisionTestComplete());

    finishEye(scene);
    EXPECT_TRUE(scene->isVisionTestComplete());
    // Nothing is tapped here: the picker has to open by itself after the second eye, with the
    // frame's icon already replaced by the glasses' icon.
    for (int i = 0; i < 600 && !scene->getOpenPicker(); ++i) wait(1.0f / 60.0f);
    EXPECT_EQ(scene->getSubBar(), nullptr);
    EXPECT_FALSE(icon(scene, "dj_pgj")->isVisible());
    EXPECT_TRUE(icon(scene, "dj_yj")->isVisible());
    EXPECT_TRUE(scene->getPropToNowPropStutas("dj_pgj"));
    EXPECT_TRUE(dynamic_cast<UISelYanJing*>(scene->getOpenPicker()));
    EXPECT_TRUE(scene->isPropTouchEnabled());
    EXPECT_EQ(scene->getCurrentPage(), 1) << "the bar comes back on the page it was on";
}

TEST_F(MakeupScene, GlassesPickerClosedWithoutAChoiceLeavesTheGlassesNotDoneAndPutsExistingOnesBack) {
    UIEyes* scene = startVisionTest();
    finishEye(scene);
    finishEye(scene);
    for (int i = 0; i < 600 && !scene->getOpenPicker(); ++i) wait(1.0f / 60.0f);
    closePicker(scene);
    // Closing the picker is not a choice: the tool stays undone and no glasses sprite is made.
    EXPECT_FALSE(scene->getPropToNowPropStutas("dj_yj"));
    EXPECT_EQ(scene->getGlasses(), nullptr);
    wait(2.5f);
    EXPECT_FALSE(scene->isResultShown()) << "the visit cannot end before a pair is chosen";

    tap(icon(scene, "dj_yj"));
    choose(scene, 2);
    ASSERT_NE(scene->getGlasses(), nullptr);
    EXPECT_EQ(frameOf(scene->getGlasses()), "dj_yanjing_2.png");
    EXPECT_TRUE(scene->getPropToNowPropStutas("dj_yj"));
    EXPECT_LT(scene->getGlasses()->getWorldPosition().distance(eyes(scene)), 1.0f);

    tap(icon(scene, "dj_yj"));  // opening the picker takes them off
    wait(0.6f);
    // More than 400 units from the eyes counts as taken off. The sprite still exists and is the
    // one that comes back when the picker closes without a new choice.
    EXPECT_GT(scene->getGlasses()->getWorldPosition().distance(eyes(scene)), 400.0f);
    closePicker(scene);
    wait(0.6f);
    EXPECT_LT(scene->getGlasses()->getWorldPosition().distance(eyes(scene)), 1.0f);
    EXPECT_EQ(scene->getGlasses()->getRotation(), 0.0f);
    EXPECT_EQ(frameOf(scene->getGlasses()), "dj_yanjing_2.png");

    // Another tool at work: off while it is used, back on once it is home.
    tap(scene->getRoleLayout()->findWithByName("Button_Left"));
    wait(1.2f);
    dragTo(icon(scene, "dj_xyy"), eyes(scene));
    wait(0.6f);
    EXPECT_GT(scene->getGlasses()->getWorldPosition().distance(eyes(scene)), 400.0f);
    // The dragged copy lives until the tool is home again, so its end marks the moment from which
    // the glasses get 0.6 seconds to return.
    for (int i = 0; i < 60 * 10 && scene->getDraggedCopy(); ++i) wait(1.0f / 60.0f);
    wait(0.6f);
    EXPECT_LT(scene->getGlasses()->getWorldPosition().distance(eyes(scene)), 1.0f);
}

TEST_F(MakeupScene, ColouredLensesChosenAgainOnlyChangePictureAndJumpInAgain) {
    UIEyes* scene = openEyes(0, 2);
    toPage1(scene);
    tap(icon(scene, "dj_mt"));
    closePicker(scene);
    EXPECT_FALSE(scene->getPropToNowPropStutas("dj_mt"));
    EXPECT_EQ(scene->getColouredLens(0), nullptr);

    tap(icon(scene, "dj_mt"));
    choose(scene, 1);
    // Kept to show further down that a second choice reuses the same two sprites and does not add
    // new ones.
    eng::Sprite* left = scene->getColouredLens(0);
    eng::Sprite* right = scene->getColouredLens(1);
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(scene->getPropToNowPropStutas("dj_mt"));
    EXPECT_FLOAT_EQ(left->getScale(), 1.3f);
    eng::Vec2 home = left->getPosition();

    tap(icon(scene, "dj_mt"));
    wait(0.5f);
    // Taps the item directly instead of calling choose, which would return after the jump is over.
    // The loop below has to look at the position in each frame.
    tap(scene->getOpenPicker()->getLayout()->findWithByName("ListItem_2"));
    // Starts at the resting place, so if the lens never moves the value stays at home.x and the
    // check for 20 units further left fails.
    float leftmost = home.x;
    for (int i = 0; i < 60 * 3; ++i) {
        wait(1.0f / 60.0f);
        leftmost = std::min(leftmost, left->getPositionX());
    }
    EXPECT_EQ(scene->getColouredLens(0), left);
    EXPECT_EQ(scene->getColouredLens(1), right);
    EXPECT_EQ(frameOf(left), "dj_yingxing_2.png");
    EXPECT_LT(leftmost, home.x - 20) << "it jumps in again from outside";
    wait(1.0f);
    EXPECT_EQ(left->getPosition(), home);
}

TEST_F(MakeupScene, FalseLashesSitLowerAndTiltedForTheSorcerer) {
    struct Case { int patient; int variant; eng::Vec2 left, right; float leftTilt, rightTilt; };
    // The sorcerer's lashes are 18 units lower (172 to 154) and each stands 8 units further out (8
    // to 0, 380 to 388), with a tilt of its own per side.
    for (const Case& c : {Case{0, 2, {8, 172}, {380, 172}, 0, 0}, Case{2, 2, {0, 154}, {388, 154}, -15, 12}}) {
        SCOPED_TRACE(EyesData::kRoleNames[c.patient]);
        UIEyes* scene = openEyes(c.patient, c.variant);
        toPage1(scene);
        tap(icon(scene, "dj_jjm"));
        choose(scene, 2);
        eng::Sprite* left = scene->getFalseLash(0);
        eng::Sprite* right = scene->getFalseLash(1);
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->getPosition(), c.left);
        EXPECT_EQ(right->getPosition(), c.right);
        EXPECT_EQ(left->getRotation(), c.leftTilt);
        EXPECT_EQ(right->getRotation(), c.rightTilt);
        EXPECT_TRUE(left->isFlippedX());
        EXPECT_FALSE(right->isFlippedX());
        EXPECT_TRUE(scene->getPropToNowPropStutas("dj_jjm"));
    }
}

TEST_F(MakeupScene, EyeShadowPaintsOneLidThenTheOtherAndANewColourReplacesTheOld) {
    UIEyes* scene = openEyes(0, 2);
    toPage1(scene);
    // The brush is brought to one lid; that lid is painted first, whichever it is.
    auto apply = [&](int colour, const char* lid) {
        eng::Node* first = scene->getRoleLayout()->findWithByName(lid);
        ASSERT_NE(first, nullptr);
        // Painting one lid must not change the done state in either direction: it stays false in
        // the first run and stays true when a finished shadow is painted over.
        bool doneBefore = scene->getPropToNowPropStutas("dj_yanying");
        dragTo(icon(scene, "dj_yanying"), first->getWorldPosition());
        ASSERT_TRUE(dynamic_cast<UISelYanYing*>(scene->getOpenPicker()));
        // -1 means no colour is chosen. It has to hold in the second run too, so the colour is
        // forgotten once the first painting ends.
        EXPECT_EQ(scene->getEyeShadowColour(), -1);
        choose(scene, colour);
        EXPECT_EQ(scene->getEyeShadowColour(), colour);
        EXPECT_EQ(scene->getEyeShadowStep(), 1);
        // Polls for up to 30 seconds, as the first sprite appears some time after the choice.
        // While it is the only one, the brush must still be working on the lid it was brought to.
        for (int i = 0; i < 60 * 30 && scene->getEyeShadowSprites().empty(); ++i) wait(1.0f / 60.0f);
        ASSERT_EQ(scene->getEyeShadowSprites().size(), 1u);
        EXPECT_EQ(scene->getTarget(), first);
        EXPECT_LT(scene->getEyeShadowSprites()[0]->getWorldPosition().distance(first->getWorldPosition()), 1.0f);
        EXPECT_EQ(scene->getPropToNowPropStutas("dj_yanying"), doneBefore) << "done only once both lids are painted";
        for (int i = 0; i < 60 * 30 && scene->getEyeShadowStep() == 1; ++i) wait(1.0f / 60.0f);
        EXPECT_EQ(scene->getEyeShadowStep(), 2) << "the brush moved on to the second lid";
        // The step goes to 2 when the brush moves on, before the second lid has its paint, so
        // there is still one sprite.
        EXPECT_EQ(scene->getEyeShadowSprites().size(), 1u);
        for (int i = 0; i < 60 * 30 && scene->getDraggedCopy(); ++i) wait(1.0f / 60.0f);
        wait(2.0f);
    };
    apply(2, "Img_Right");
    ASSERT_EQ(scene->getEyeShadowSprites().size(), 2u);
    EXPECT_TRUE(scene->getPropToNowPropStutas("dj_yanying"));
    EXPECT_EQ(scene->getEyeShadowColour(), -1);
    // The counted reference keeps the old sprite alive after the scene lets go of it, so its
    // parent can still be asked for below.
    eng::RefPtr<eng::Sprite> old = scene->getEyeShadowSprites()[0];
    EXPECT_EQ(frameOf(old.get()), "xz_yy_2.png");
    EXPECT_NE(scene->getEyeShadowSprites()[0]->isFlippedX(), scene->getEyeShadowSprites()[1]->isFlippedX());

    // Starts from the other lid this time, which shows that the order follows the drop point and
    // is not fixed.
    apply(1, "Img_Left");
    EXPECT_EQ(old->getParent(), nullptr) << "the old colour is gone";
    ASSERT_EQ(scene->getEyeShadowSprites().size(), 2u);
    // Index 1 is the lid painted last, so finding the new picture there shows that the new colour
    // reached the second lid as well.
    EXPECT_EQ(frameOf(scene->getEyeShadowSprites()[1].get()), "xz_yy_1.png");
}

TEST_F(MakeupScene, EyeShadowPickerClosedSendsTheBrushHome) {
    UIEyes* scene = openEyes(0, 2);
    toPage1(scene);
    dragTo(icon(scene, "dj_yanying"), eyes(scene));
    closePicker(scene);
    // Gives the brush up to 300 frames, 5 seconds, to get home. After that the scene must look as
    // if the tool had never been used, with the bar taking touches again.
    for (int i = 0; i < 60 * 5 && scene->getDraggedCopy(); ++i) wait(1.0f / 60.0f);
    EXPECT_EQ(scene->getDraggedCopy(), nullptr);
    EXPECT_TRUE(scene->isPropTouchEnabled());
    EXPECT_FALSE(scene->getPropToNowPropStutas("dj_yanying"));
    EXPECT_TRUE(scene->getEyeShadowSprites().empty());
}

TEST_F(MakeupScene, AnOpenPickerStaysInChargeAndBackClosesItFirst) {
    UIEyes* scene = openEyes(0, 2);
    toPage1(scene);
    tap(icon(scene, "dj_mt"));
    UISelMakeup* picker = scene->getOpenPicker();
    ASSERT_NE(picker, nullptr);
    // The same picker pointer and no lash sprite afterwards show that the tap did not get through
    // to the tool bar.
    tap(icon(scene, "dj_jjm"));  // behind the picker
    EXPECT_EQ(scene->getOpenPicker(), picker);
    EXPECT_EQ(scene->getFalseLash(0), nullptr);
    pressBack();
    wait(1.5f);
    EXPECT_EQ(GameManager::getInstance()->getCurrentScreen(), scene) << "back closed the picker, not the scene";
    EXPECT_EQ(scene->getOpenPicker(), nullptr);
    EXPECT_FALSE(scene->getPropToNowPropStutas("dj_mt"));
}
