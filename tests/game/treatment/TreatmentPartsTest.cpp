// The treatment scene's parts driven on their own, on the small fixture patient: what each
// part keeps and decides without going through touches.
#include "game/makeup/UISelMakeup.h"
#include "game/treatment/TreatmentFixture.h"

namespace {
class TreatmentParts : public TreatmentFixture {};
}  // namespace

// The two halves check separate locks: a stretch that smile() cannot replace, and eyeballs that
// stop following the finger once they are fixed at home.
TEST_F(TreatmentParts, FaceHoldsStillWhileStretchedAndOnceLensesAreIn) {
    UIEyes* scene = openEyes(0);
    EyesFace& face = scene->face();
    face.stretch();
    EXPECT_EQ(face.emotion(), UIEyes::STRETCHING);
    face.smile();  // held open, the face keeps its stretch
    EXPECT_EQ(face.emotion(), UIEyes::STRETCHING);
    face.restore();
    EXPECT_FALSE(face.isStretched());
    EXPECT_EQ(face.emotion(), UIEyes::RESTORING);
    // The eyeball has to leave its home first. Otherwise the two checks at the end would pass even
    // if fixEyeballsAtHome() did nothing.
    face.followFinger({600, 1000});
    EXPECT_FALSE(face.eyeball(0)->getPosition().fuzzyEquals(face.eyeballHome(0), 0.001f));
    face.fixEyeballsAtHome();
    face.followFinger({0, 0});
    EXPECT_TRUE(face.eyeball(0)->getPosition().fuzzyEquals(face.eyeballHome(0), 0.001f));
    EXPECT_TRUE(face.eyeball(1)->getPosition().fuzzyEquals(face.eyeballHome(1), 0.001f));
}

TEST_F(TreatmentParts, ToolBarLowersOutOfSightAndComesBackToTheLastPage) {
    UIEyes* scene = openEyes(0);
    ToolBar& bar = scene->toolBar();
    // Starting from page 1 rather than 0 lets the end of the test tell a return to the last page
    // from a plain reset.
    bar.showPage(1);
    wait(0.6f);
    bar.lower();
    wait(0.6f);
    // Page 2 stands for the lowered bar: the panel sits 300 below its usual height. raiseAgain()
    // must bring back both the height and the x of page 1, which is one screen width of 640 to the
    // left.
    EXPECT_EQ(bar.page(), 2);
    EXPECT_FLOAT_EQ(bar.panel()->getPositionY(), -300);
    bar.raiseAgain();
    wait(0.6f);
    EXPECT_EQ(bar.page(), 1);
    EXPECT_FLOAT_EQ(bar.panel()->getPositionX(), -640);
    EXPECT_FLOAT_EQ(bar.panel()->getPositionY(), 0);
}

TEST_F(TreatmentParts, ToolBarUnlocksOnlyALockedToolAndOnlyOnce) {
    UIEyes* scene = openEyes(1);
    ToolBar& bar = scene->toolBar();
    eng::Node* locked = bar.panel()->getChildByName("dj_jdq");
    eng::Node* free = bar.panel()->getChildByName("dj_bd");
    EXPECT_TRUE(bar.isLocked(locked));
    EXPECT_FALSE(bar.unlock(free));
    // The first unlock() removes the lock and reports true, so the repeat on the same tool finds
    // nothing to unlock and reports false.
    EXPECT_TRUE(bar.unlock(locked));
    EXPECT_FALSE(bar.isLocked(locked));
    EXPECT_FALSE(bar.unlock(locked));
}

TEST_F(TreatmentParts, ProblemsTargetTheNearestOpenSpotOrTheWholeEye) {
    UIEyes* scene = openEyes(0);
    EyeProblems& problems = scene->problems();
    eng::RefPtr<eng::Node> probe(eng::Node::create());
    // The probe has no parent, so its local position is also its world position. Five units off
    // the third spot makes that spot the nearest.
    probe->setPosition(find("gedapian_3")->getWorldPosition() + eng::Vec2{5, 5});
    EXPECT_EQ(problems.findTarget(0, probe.get()), find("gedapian_3"));
    EXPECT_EQ(problems.findTarget(2, probe.get()), find("Panel_Eyes_Hit"));  // the torch looks at the whole eye
    EXPECT_EQ(problems.findTarget(4, probe.get()), nullptr);                 // the glasses treat nothing
    // No spot left: nothing to target, and the pimples are done.
    find("gedapian_1")->getParent()->removeAllChildren();
    EXPECT_EQ(problems.findTarget(0, probe.get()), nullptr);
    // finishIfTreated() also drops the problem's node, which is why node(0) is null straight
    // afterwards.
    EXPECT_TRUE(problems.finishIfTreated(0, probe.get()));
    EXPECT_EQ(problems.node(0), nullptr);
    // A problem of the whole eye is treated once its picture is gone; the torch has none.
    EXPECT_TRUE(problems.finishIfTreated(2, probe.get()));
}

TEST_F(TreatmentParts, ProblemsDrawnAsTearsKeepTheCavemanFromCrying) {
    UIEyes* girl = openEyes(0);
    EXPECT_FALSE(girl->problems().showsTears());
    // The role has to change before the second scene opens, and the first scene's pointer is not
    // used after that.
    EyesData::getInstance()->setRoleResPath(1);
    UIEyes* caveman = openEyes(0);
    ASSERT_NE(caveman->getDiseaseNode(22), nullptr);
    EXPECT_TRUE(caveman->problems().showsTears());
}

TEST_F(TreatmentParts, MakeupStationOpensOnePickerForItsToolsOnly) {
    EXPECT_TRUE(MakeupStation::opensPicker("dj_yj"));
    EXPECT_TRUE(MakeupStation::opensPicker("dj_mt"));
    EXPECT_TRUE(MakeupStation::opensPicker("dj_jjm"));
    EXPECT_FALSE(MakeupStation::opensPicker("dj_yanying"));  // the brush asks on the lid
    EXPECT_FALSE(MakeupStation::opensPicker("dj_qdg"));
    UIEyes* scene = openEyes(0);
    MakeupStation& makeup = scene->makeup();
    makeup.openPickerFor("dj_qdg");
    EXPECT_EQ(makeup.openPicker(), nullptr);
    makeup.openPickerFor("dj_mt");
    ASSERT_NE(makeup.openPicker(), nullptr);
    EXPECT_EQ(makeup.openPicker()->getKind(), PICKER_MEITONG);
    // With a picker already up, the second request is ignored and the kind stays that of the first
    // one.
    makeup.openPickerFor("dj_yj");
    EXPECT_EQ(makeup.openPicker()->getKind(), PICKER_MEITONG);
}

TEST_F(TreatmentParts, VisionTestLeavesTheBarAloneUntilBothEyesAreTested) {
    UIEyes* scene = openEyes(0);
    VisionTest& test = scene->visionTest();
    EXPECT_FALSE(test.isComplete());
    // With no eye tested yet this call must change nothing, so no picker may appear.
    test.swapFrameForGlassesOnceDone(9);
    EXPECT_EQ(scene->getOpenPicker(), nullptr);
    test.open();
    ASSERT_NE(test.lensBar(), nullptr);
    EXPECT_EQ(test.trialLenses().size(), 5u);
    EXPECT_EQ(scene->toolBar().page(), 2);
    test.close();
    // close() takes the lens bar away over time, so its absence and the return to page 0 are read
    // after 0.6 s.
    wait(0.6f);
    EXPECT_EQ(test.lensBar(), nullptr);
    EXPECT_EQ(scene->toolBar().page(), 0);
}
