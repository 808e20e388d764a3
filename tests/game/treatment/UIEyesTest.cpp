/*
 * Plays visits to the treatment scene with simulated touches and a stepped clock, and checks which
 * tools finish, which spots vanish, how the face reacts and when the result appears. A typical
 * test opens a visit with openEyes, carries a tool to a spot, then lets settle() run time until
 * the dragged copy is gone. Progress is read from the list of tools with their done flags and from
 * the problem nodes, which become null once cured. A cure can outlast the tool's flight, so many
 * tests wait again before the next use. Later tests break off drags, leave mid-flight or damage
 * the data, and expect the scene to stay usable.
 */
#include "engine/media/Image.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Widget.h"
#include "game/result/UIResult.h"
#include "game/screens/UIHead.h"
#include "game/screens/UISelRole.h"
#include "game/treatment/TreatmentFixture.h"
#include "game/treatment/UIShaJun.h"

namespace {
using Phase = eng::EventTouch::Phase;

// The helpers look the scene up through the current screen on each call instead of storing it, so
// they keep working when a test opens another visit. They must not be used once a different screen
// is up, because eyes() is then null.
class TreatmentScene : public TreatmentFixture {
protected:
    // Steps the clock until the dragged tool is home again (or a limit passes).
    void settle(float limit = 8.0f) {
        // Steps one frame at a time so it returns on the first frame without a dragged copy.
        // Reaching the limit, 480 frames for 8 s, is not a failure in itself, so callers check the
        // state they need afterwards.
        for (float t = 0; t < limit && eyes()->getDraggedCopy(); t += 1.0f / 60.0f) wait(1.0f / 60.0f);
    }
    UIEyes* eyes() { return dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen()); }
    bool done(const char* name) { return eyes()->getPropToNowPropStutas(name); }
    // Drags the tool onto its nearest spot (or the eyes) and waits for it to come home.
    void use(const char* tool, const char* spot = "Panel_Eyes_Hit") {
        // The spot must exist, since the result of find() is used directly. Only the tool's flight
        // is waited for, not the end of the cure's animation.
        dragTo(tool, find(spot)->getWorldPosition());
        settle();
    }
    void pimplesGone() {
        // A spot that is already gone is skipped, because use() would dereference null. The 2 s
        // after each use give the treated spot time to disappear before the next one is looked up.
        for (const char* spot : {"gedapian_1", "gedapian_2", "gedapian_3"}) {
            if (!find(spot)) continue;
            use("dj_qdg", spot);
            wait(2.0f);
        }
    }
};
}  // namespace

TEST(TreatmentHelp, SomePatientsHaveTheirOwnHelpPictures) {
    struct Case { const char* tool; const char* role; const char* picture; };
    const Case cases[] = {
        {"dj_zhijin", "Role3Sor", "help_dj_zhijin1"}, {"dj_zhijin", "Role4Teacher", "help_dj_zhijin1"},
        {"dj_zhijin", "Role1Girl", "help_dj_zhijin"}, {"dj_yg", "Role2Primitive", "help_dj_yg1"},
        {"dj_yg", "Role4Teacher", "help_dj_yg"},      {"dj_yt", "Role5Atd", "help_dj_yt1"},
        {"dj_yt", "Role4Teacher", "help_dj_yt1"},     {"dj_yt", "Role2Primitive", "help_dj_yt"},
        {"dj_qdg", "Role3Sor", "help_dj_qdg"},
    };
    // The path passed in is the common picture's, and a patient with a special one gets a 1 before
    // the extension. For Role2Primitive help_dj_yg.png becomes help_dj_yg1.png, while for
    // Role4Teacher it comes back unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(UIEyes::helpPicturePath(std::string("ImgRes/help/help_") + c.tool + ".png", c.role),
                  std::string("ImgRes/help/") + c.picture + ".png")
            << c.tool << " " << c.role;
}

TEST_F(TreatmentScene, BuildsTheVisitFromTheToolBar) {
    UIEyes* scene = openEyes(0);
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> names;
    for (const auto& tool : scene->getNowPropStutas()) {
        names.push_back(tool.name);
        EXPECT_FALSE(tool.done);
    }
    // The order matters as well as the names: the first unfinished entry, dj_qdg, is the one
    // expected to pulse below.
    EXPECT_EQ(names, (std::vector<std::string>{"dj_qdg", "dj_sdt", "dj_mq", "dj_pw", "dj_mb"}));
    eng::Node* pimples = scene->getDiseaseNode(0);
    ASSERT_NE(pimples, nullptr);
    EXPECT_EQ(pimples->getParent(), find("role_eyes"));
    EXPECT_EQ(pimples->getLocalZOrder(), 7);
    // Problem 12 is built with the scene but starts hidden, unlike a problem this visit does not
    // have, whose node is null.
    ASSERT_NE(scene->getDiseaseNode(12), nullptr);
    EXPECT_FALSE(scene->getDiseaseNode(12)->isVisible());
    EXPECT_EQ(scene->getDiseaseNode(2), nullptr);
    EXPECT_FALSE(find("Button_Left")->isVisible());
    EXPECT_TRUE(find("Button_Right")->isVisible());
    EXPECT_EQ(scene->getTiShiPanel()->getParent(), scene);
    EXPECT_EQ(scene->getEmotion(), UIEyes::IDLE);
    EXPECT_EQ(find("Prop_Bar")->getChildrenCount(), 1u);
    // The first unfinished tool pulses; the others rest.
    auto pulsing = [this](const char* tool) {
        // The pulse runs on the tool's Panel_Scale child, not on the tool itself. front() relies
        // on at least one such child being found.
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, find(tool), "Panel_Scale");
        return found.front()->getNumberOfRunningActions() > 0;
    };
    EXPECT_TRUE(pulsing("dj_qdg"));
    EXPECT_FALSE(pulsing("dj_sdt"));
}

TEST_F(TreatmentScene, GroupProblemWithThreeSpotsIsDoneAtTheThirdFlyBack) {
    UIEyes* scene = openEyes(0);
    for (int n = 1; n <= 3; ++n) {
        // Every round drops at the same place with no pause for the cure, so the node of
        // gedapian_2 must still be there in the third round. Three uses at one point must still
        // count as three spots treated.
        dragTo("dj_qdg", find("gedapian_2")->getWorldPosition());
        EXPECT_FALSE(scene->isPropTouchEnabled());
        // Letting go does not finish the tool, not even in the third round. The flag is set during
        // the flight that settle() waits for.
        EXPECT_FALSE(done("dj_qdg")) << "use " << n;
        settle();
        EXPECT_EQ(done("dj_qdg"), n == 3) << "use " << n;
        EXPECT_TRUE(scene->isPropTouchEnabled());
        EXPECT_TRUE(find("dj_qdg")->isVisible());
        EXPECT_EQ(find("dj_qdg")->getOpacity(), 255);
    }
    // The problem's record is cleared as the third use ends, but its spots are checked for absence
    // only after a further 2.5 s of animation.
    EXPECT_EQ(scene->getDiseaseNode(0), nullptr);
    EXPECT_NE(find("Clock_Face"), nullptr);  // the pimple cream's animation holds a clock event
    wait(2.5f);
    EXPECT_EQ(find("gedapian_1"), nullptr);
    EXPECT_EQ(find("gedapian_3"), nullptr);
}

TEST_F(TreatmentScene, StretchToolShowsItsProblemOnlyWhileTheEyesAreHeldOpen) {
    UIEyes* scene = openEyes(0);
    eng::Node* spots = scene->getDiseaseNode(12);
    touch(Phase::BEGAN, centre(find("dj_mq")));
    EXPECT_TRUE(scene->isEyesStretched());
    // Holding the eyes open replaces the fear face, and with it the freeze of the eyeballs.
    EXPECT_FALSE(scene->isFearLocked());
    // The spots become visible at once but fully transparent, then fade in, reaching 255 within
    // 0.9 s. Visibility alone would therefore not show that the player can see them.
    EXPECT_TRUE(spots->isVisible());
    EXPECT_EQ(spots->getOpacity(), 0);
    EXPECT_EQ(scene->getTiShiPanel()->getChildrenCount(), 2u);  // one arrow a spot
    wait(0.9f);
    EXPECT_EQ(spots->getOpacity(), 255);
    EXPECT_EQ(scene->getEmotion(), UIEyes::KEPT_STRETCHED);
    // The arrows go in the same step as the release, while the stretch and the spots last until
    // the tool is home.
    touch(Phase::ENDED, {320, 300});
    EXPECT_EQ(scene->getTiShiPanel()->getChildrenCount(), 0u);
    settle();
    EXPECT_FALSE(scene->isEyesStretched());
    EXPECT_FALSE(spots->isVisible());
    EXPECT_FALSE(done("dj_mq"));  // one of two spots
    // The face needs a moment after the tool is home before it is idle again, so the emotion is
    // read half a second later.
    wait(0.5f);
    EXPECT_EQ(scene->getEmotion(), UIEyes::IDLE);
}

TEST_F(TreatmentScene, FearFreezesTheEyeballsForOneSecond) {
    UIEyes* scene = openEyes(0);
    eng::Node* left = find("eyeball_left");
    eng::Node* right = find("eyeball_right");
    // The homes are saved before the first touch, because that touch already shifts the eyeballs.
    eng::Vec2 leftHome = left->getPosition(), rightHome = right->getPosition();
    touch(Phase::BEGAN, centre(find("dj_sdt")));
    EXPECT_EQ(scene->getEmotion(), UIEyes::FEAR);
    // The touch that picks the tool up still moves the eyes; then they hold still.
    eng::Vec2 frozen = left->getPosition();
    EXPECT_FALSE(frozen.fuzzyEquals(leftHome, 0.001f));
    touch(Phase::MOVED, {400, 300});
    // 0.9 s is still inside the freeze of one second. The 0.15 s added further down brings the
    // total to 1.05 s, just past its end.
    wait(0.9f);
    touch(Phase::MOVED, {410, 300});
    EXPECT_TRUE(left->getPosition().fuzzyEquals(frozen, 0.001f));
    wait(0.15f);
    EXPECT_FALSE(scene->isFearLocked());
    eng::Vec2 p{420, 320};
    // The world positions are read before the move, since the shift is computed from where the
    // eyeballs are at that moment.
    eng::Vec2 leftWorld = left->getWorldPosition(), rightWorld = right->getWorldPosition();
    touch(Phase::MOVED, p);
    // The finger's distance is measured from the eyeball's current place, but the scaled shift is
    // added to its home, so moves do not add up. A finger 40 above the eyeballs lifts the left one
    // by 1.0 and the right one by 0.88.
    EXPECT_NEAR(left->getPositionX(), leftHome.x + (p.x - leftWorld.x) * 0.01f, 0.01f);
    EXPECT_NEAR(left->getPositionY(), leftHome.y + (p.y - leftWorld.y) * 0.025f, 0.01f);
    EXPECT_NEAR(right->getPositionY(), rightHome.y + (p.y - rightWorld.y) * 0.022f, 0.01f);
}

TEST_F(TreatmentScene, FinishingEveryToolStoresTheStageAndShowsTheResultOnce) {
    UIEyes* scene = openEyes(0);
    pimplesGone();
    use("dj_sdt");
    use("dj_mq", "lvse_1");
    // The first spot needs time to go before the same tool is used on the second one.
    wait(2.0f);
    use("dj_mq", "lvse_2");
    use("dj_pw");  // no animation file: it still works and comes home
    EXPECT_TRUE(done("dj_pw"));
    // dj_mb lies on the second page of the bar, so the page has to be turned before it can be
    // dragged.
    tap(find("Button_Right"));
    wait(1.3f);
    EXPECT_EQ(scene->getCurrentPage(), 1);
    EXPECT_FALSE(scene->isResultShown());
    use("dj_mb", "meimao_1");
    wait(2.0f);
    use("dj_mb", "meimao_2");
    for (const auto& tool : scene->getNowPropStutas()) EXPECT_TRUE(tool.done) << tool.name;
    // The result does not come in the same step as the last tool's finish, so about a second
    // passes before it is checked.
    wait(1.1f);
    EXPECT_TRUE(scene->isResultShown());
    EXPECT_TRUE(TRUserData::getGameStageStutas("", 0, false));
    EXPECT_FALSE(find("Prop_Bar")->isVisible());
    EXPECT_FALSE(find("Button_Huli")->isVisible());
    EXPECT_EQ(scene->getEmotion(), UIEyes::SMILE);
    // The end check runs again with the result already up. Counting the UIResult children then
    // shows that no second one was added.
    scene->checkGameOver();
    wait(1.5f);
    int results = 0;
    for (eng::Node* child : scene->getChildren()) results += dynamic_cast<UIResult*>(child) != nullptr;
    EXPECT_EQ(results, 1);
}

TEST_F(TreatmentScene, ThePhotoHoldsNoStripOfTheHomeButtonAndTheButtonComesBack) {
    // Rated already: the result's rate invitation, a coin toss 2 s in, would cover the photo button.
    TRUserData::setRateUsStutas(TRUserData::kRateUs, true);
    UIEyes* scene = openEyes(0);
    // The loop walks over a copy of the list, so marking tools as done cannot disturb the entries
    // it is reading.
    for (const auto& tool : std::vector<T_NowPropStutas>(scene->getNowPropStutas())) scene->setPropToNowPropStutas(tool.name, true);
    scene->checkGameOver();
    wait(2.0f);
    ASSERT_NE(find("Button_Photo"), nullptr);
    eng::Node* home = find("Button_Home");
    eng::Vec2 rest = home->getPosition();
    tap(find("Button_Photo"));
    wait(0.6f);
    // The picture is written outside the normal stepping of time, so the test blocks until the
    // capture is finished before it opens the file.
    ctx().app().waitForCaptures();
    wait(0.1f);
    eng::Image photo;
    ASSERT_TRUE(photo.initWithFile(eng::FileUtils::getInstance()->getWritablePath() + "GamePic_0.png"));
    // The button is pure red in this patient's menu; the photo's left edge at its height shows none.
    int reds = 0;
    // Image rows count from the top while scene heights count from the bottom of a screen 1136
    // high. A button at height 1073 is thus centred on row 63, and rows 23 to 103 are scanned
    // across the leftmost 12 columns.
    for (int y = 1136 - 1073 - 40; y <= 1136 - 1073 + 40; ++y)
        for (int x = 0; x < 12; ++x) reds += photo.pixelAt(x, y) == 0xff0000ffu;
    EXPECT_EQ(reds, 0);
    wait(2.5f);
    EXPECT_TRUE(home->getPosition().fuzzyEquals(rest, 0.01f)) << home->getPositionX();
}

TEST_F(TreatmentScene, BrowPencilPointsAtTheBrowsAndDrawsAStrokeOnEach) {
    UIEyes* scene = openEyes(0);
    tap(find("Button_Right"));
    wait(1.3f);
    // Gives null while a brow has no stroke. The brow node itself must exist.
    auto strokeOn = [this](const char* brow) { return find(brow)->getChildByName("Brow_Stroke"); };
    auto brushes = [] {
        int n = 0;
        // The log also holds requests made earlier, so the test compares counts from before and
        // after the pencil arrives instead of expecting a fixed number.
        for (const auto& r : eng::AudioEngine::getInstance()->getRequestLog()) n += r.file == "Sound/Sound_brush.wav";
        return n;
    };
    // Picked up: an arrow on each brow, each standing on its brow's marker.
    touch(Phase::BEGAN, centre(find("dj_mb")));
    ASSERT_EQ(scene->getTiShiPanel()->getChildrenCount(), 2u);
    EXPECT_TRUE(scene->getTiShiPanel()->getChildByName("tishi_meimao_1")->getWorldPosition().fuzzyEquals(
        find("meimao_1")->getChildByName("obj_tishi")->getWorldPosition(), 0.5f));
    // Let go over the eyes, below the brows: the pencil goes to the nearer brow, not home.
    eng::Vec2 overTheEyes = find("Panel_Eyes_Hit")->getWorldPosition() + eng::Vec2{-60, 0};
    touch(Phase::MOVED, overTheEyes);
    touch(Phase::ENDED, overTheEyes);
    EXPECT_EQ(scene->getTarget(), find("meimao_1"));
    // Read after the release but before time moves on, so that just the sound of the arrival falls
    // between the two counts.
    int before = brushes();
    wait(0.5f);
    EXPECT_EQ(brushes(), before + 1) << "the pencil's sound as it arrives";
    ASSERT_NE(strokeOn("role_brow_left"), nullptr);
    EXPECT_EQ(strokeOn("role_brow_right"), nullptr);
    settle();
    // Goes past the end of the tool's flight, so a stroke that faded or was removed along with the
    // animation would be noticed.
    wait(2.0f);
    eng::Node* left = strokeOn("role_brow_left");
    ASSERT_NE(left, nullptr) << "the stroke stays on the brow";
    EXPECT_EQ(left->getOpacity(), 255);
    EXPECT_FLOAT_EQ(left->getScaleX(), 1.0f);
    EXPECT_FALSE(done("dj_mb")) << "one brow drawn, one to go";
    // Let go far from both brows: still a stroke, on the brow that is left, and only then done.
    dragTo("dj_mb", {560, 420});
    EXPECT_EQ(scene->getTarget(), find("meimao_2"));
    EXPECT_FALSE(done("dj_mb"));
    settle();
    ASSERT_NE(strokeOn("role_brow_right"), nullptr);
    EXPECT_TRUE(static_cast<eng::Sprite*>(strokeOn("role_brow_right"))->isFlippedX()) << "drawn like the brow it is on";
    EXPECT_TRUE(done("dj_mb"));
}

TEST_F(TreatmentScene, TheResultsPicturesDecodeOnceOneToolIsLeft) {
    UIEyes* scene = openEyes(0);
    auto* textures = eng::TextureCache::getInstance();
    const std::string sheet = eng::FileUtils::getInstance()->fullPathForFilename("ImgRes/Result.png");
    // Runs the end check, which may start the preload, then waits for the decoding to finish. The
    // answer therefore does not depend on how fast the loading is. The sheet is looked up by its
    // full path, as that is the texture's key.
    auto decoded = [&] {
        scene->checkGameOver();
        textures->waitForPreloads(ctx().device());
        return textures->getTextureForKey(sheet) != nullptr;
    };
    std::vector<T_NowPropStutas> tools = scene->getNowPropStutas();
    ASSERT_GE(tools.size(), 3u);
    scene->setPropToNowPropStutas(tools[0].name, true);
    EXPECT_FALSE(decoded()) << "two tools left";
    // Stops one short of the end. With five tools, entry 0 is marked above and 1 to 3 here, which
    // leaves the last one unfinished.
    for (size_t i = 1; i + 1 < tools.size(); ++i) scene->setPropToNowPropStutas(tools[i].name, true);
    EXPECT_TRUE(decoded()) << "one tool left";
    EXPECT_FALSE(scene->isResultShown());
}

TEST_F(TreatmentScene, ADoneToolIsOnlyCarriedAboutAndFliesHome) {
    UIEyes* scene = openEyes(0);
    use("dj_sdt");
    ASSERT_TRUE(done("dj_sdt"));
    wait(1.5f);
    touch(Phase::BEGAN, centre(find("dj_sdt")));
    EXPECT_NE(scene->getEmotion(), UIEyes::FEAR);
    EXPECT_EQ(scene->getTiShiPanel()->getChildrenCount(), 0u);
    // This point lies in the middle of the eyes' hit area, where an unfinished tool would find a
    // target. The missing target therefore comes from the done flag and not from the place.
    touch(Phase::ENDED, {320, 700});
    EXPECT_EQ(scene->getTarget(), nullptr);
    settle();
    EXPECT_TRUE(scene->isPropTouchEnabled());
}

TEST_F(TreatmentScene, TouchingTheEnlargedHitAreaEndsTheDragWithoutLifting) {
    UIEyes* scene = openEyes(0);
    eng::Vec2 from = centre(find("dj_sdt"));
    touch(Phase::BEGAN, from);
    // The hit area reaches 20 % beyond the eyes panel (y 604..796); the copy is 100 high.
    touch(Phase::MOVED, {320, 550});
    EXPECT_TRUE(scene->isPropTouchEnabled());
    // At 560 the top edge would be at 610 and inside the area, but this move still tests the copy
    // at 550. The hit is noticed at the next move, which tests it at 560.
    touch(Phase::MOVED, {320, 560});
    EXPECT_TRUE(scene->isPropTouchEnabled());
    // Each move first tests where the copy is, then places it.
    touch(Phase::MOVED, {320, 565});
    EXPECT_FALSE(scene->isPropTouchEnabled());
    EXPECT_EQ(scene->getTarget(), find("Panel_Eyes_Hit"));
    // The drag is already over, so this move and the release far away must not pull the tool off
    // its target.
    touch(Phase::MOVED, {100, 100});
    touch(Phase::ENDED, {100, 100});
    settle();
    EXPECT_TRUE(done("dj_sdt"));
}

TEST_F(TreatmentScene, EveryInterruptedDragEndsWithTouchesEnabled) {
    struct Case {
        const char* what;
        std::function<void()> interrupt;
    };
    const std::vector<Case> cases = {
        {"a second finger lifted mid-drag",
         [this] {
             touch(Phase::BEGAN, centre(find("dj_qdg")), 1);
             touch(Phase::ENDED, centre(find("dj_qdg")), 1);
         }},
        {"another tool touched while this one flies",
         [this] {
             touch(Phase::ENDED, {320, 700});
             // Long enough for the flight home to be under way, but not finished, when the second
             // tool is touched.
             wait(0.3f);
             touch(Phase::BEGAN, centre(find("dj_qdg")), 1);
             EXPECT_EQ(eyes()->getDraggedCopy()->getName(), "dj_sdt");
             touch(Phase::ENDED, centre(find("dj_qdg")), 1);
         }},
        {"the system cancels the touch", [this] { touch(Phase::CANCELLED, {300, 300}); }},
    };
    for (const Case& c : cases) {
        UIEyes* scene = openEyes(0);
        touch(Phase::BEGAN, centre(find("dj_sdt")));
        touch(Phase::MOVED, {300, 300});
        c.interrupt();
        // Sent in all three cases, even after a release or a cancel, so a surplus end of touch
        // must do no harm either.
        touch(Phase::ENDED, {300, 300});
        settle();
        EXPECT_EQ(scene->getDraggedCopy(), nullptr) << c.what;
        EXPECT_TRUE(scene->isPropTouchEnabled()) << c.what;
        EXPECT_EQ(find("dj_sdt")->getOpacity(), 255) << c.what;
        // Using another tool right afterwards shows that the scene really takes drags again,
        // beyond what its flag says.
        use("dj_qdg", "gedapian_1");
        EXPECT_TRUE(scene->isPropTouchEnabled()) << c.what;
        wait(2.1f);
        EXPECT_EQ(find("gedapian_1"), nullptr) << c.what;
    }
}

TEST_F(TreatmentScene, LeavingMidFlightIsClean) {
    openEyes(0);
    dragTo("dj_qdg", find("gedapian_1")->getWorldPosition());
    pressBack();
    EXPECT_NE(dynamic_cast<UISelRole*>(GameManager::getInstance()->getCurrentScreen()), nullptr);
    // Time keeps running after the scene has been left, so that any flight or cure step still
    // pending would get its chance to run.
    wait(3.0f);

    openEyes(0);
    dragTo("dj_sdt", {320, 700});
    tap(find("Button_Home"));
    wait(0.7f);
    EXPECT_NE(dynamic_cast<UIHead*>(GameManager::getInstance()->getCurrentScreen()), nullptr);
}

TEST_F(TreatmentScene, RightPageButtonSlidesTheBarAndShowsOnlyTheLeftOne) {
    UIEyes* scene = openEyes(0);
    tap(find("Button_Right"));
    // Between the end of the button's squash and the bar's arrival both page buttons are hidden.
    // After another 0.5 s the bar rests at -640 and just the left button is back.
    wait(0.65f);  // the squash
    EXPECT_FALSE(find("Button_Left")->isVisible());
    EXPECT_FALSE(find("Button_Right")->isVisible());
    wait(0.5f);
    EXPECT_NEAR(scene->getPropPanel()->getPositionX(), -640.0f, 0.01f);
    EXPECT_TRUE(find("Button_Left")->isVisible());
    EXPECT_FALSE(find("Button_Right")->isVisible());
}

TEST_F(TreatmentScene, APageWithNothingLeftMakesItsButtonBlink) {
    UIEyes* scene = openEyes(0);
    // These uses finish the four tools of the first page and leave dj_mb on the second, so the
    // scene points to the other page instead of showing the result.
    pimplesGone();
    use("dj_sdt");
    use("dj_mq", "lvse_1");
    wait(2.0f);
    use("dj_mq", "lvse_2");
    use("dj_pw");
    wait(1.2f);
    eng::Node* right = find("Button_Right");
    EXPECT_GT(right->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(scene->isResultShown());
    tap(right);
    // An end check landing during the press leaves the press alone.
    wait(0.3f);
    scene->checkGameOver();
    wait(1.0f);
    // A blink left running would change the opacity, so full opacity shows that the end check did
    // not start it again during the press.
    EXPECT_EQ(right->getOpacity(), 255);
    EXPECT_EQ(scene->getCurrentPage(), 1);
    EXPECT_TRUE(find("Button_Left")->isVisible());
}

TEST_F(TreatmentScene, LockedToolsAskToBeUnlockedAndStayInTheBar) {
    UIEyes* scene = openEyes(1);
    touch(Phase::BEGAN, centre(find("dj_jdq")));
    touch(Phase::ENDED, centre(find("dj_jdq")));
    EXPECT_NE(find("Button_Buy"), nullptr) << "the unlock dialog opened";
    EXPECT_EQ(scene->getDraggedCopy(), nullptr);

    // The unlock is stored under Panel_Lock_ followed by the tool's name. The scene is then opened
    // anew so that its bar is built with the stored state.
    TRUserData::setPropLockStutas("Panel_Lock_dj_jdq", true);
    scene = openEyes(1);
    EXPECT_EQ(find("Panel_Lock"), nullptr);
    use("dj_jdq", "dadou_1");
    EXPECT_TRUE(done("dj_jdq"));
}

TEST_F(TreatmentScene, CureSparklesAmongTheSpotsAreNotSpots) {
    UIEyes* scene = openEyes(1);
    // The bruise's sparkles play inside the spot panel, where the first bruise was.
    eng::Vec2 first = find("yuqing_1")->getWorldPosition();
    use("dj_bd", "yuqing_1");
    wait(0.5f);
    ASSERT_EQ(find("yuqing_1"), nullptr);
    // Dropped exactly where the sparkles play, the tool must still choose the second bruise. If it
    // took a sparkle for a spot, the problem would not be finished here.
    dragTo("dj_bd", first);
    settle();
    EXPECT_TRUE(done("dj_bd"));
    EXPECT_EQ(scene->getDiseaseNode(5), nullptr);
}

TEST_F(TreatmentScene, GermsPopUpInTurnAndStayUntilSterilised) {
    UIEyes* scene = openEyes(1);
    eng::Node* germs = scene->getDiseaseNode(10);
    ASSERT_NE(germs, nullptr);
    EXPECT_FALSE(germs->isVisible());
    touch(Phase::BEGAN, centre(find("dj_fdj")));
    EXPECT_TRUE(scene->isEyesStretched());
    EXPECT_TRUE(germs->isVisible());
    EXPECT_FLOAT_EQ(find("xijun_1")->getScale(), 0.0f);
    wait(0.85f);
    // At 0.85 s the first germ has grown to 0.6 while the second has not begun, which shows that
    // they appear one after another.
    EXPECT_NEAR(find("xijun_1")->getScale(), 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(find("xijun_2")->getScale(), 0.0f);
    touch(Phase::ENDED, find("Panel_Eyes_Hit")->getWorldPosition());
    // The sterilisation dialog holds the tool; closing it early leaves the germs.
    bool dialogUp = false;
    // Watches for up to 300 frames, or 5 s, and stops on the first one with the dialog up, so the
    // exact length of the flight does not matter.
    for (int i = 0; i < 5 * 60 && !dialogUp; ++i) {
        wait(1.0f / 60.0f);
        for (eng::Node* child : scene->getChildren()) dialogUp |= dynamic_cast<UIShaJun*>(child) != nullptr;
    }
    ASSERT_TRUE(dialogUp);
    pressBack();
    settle();
    EXPECT_FALSE(done("dj_fdj"));
    EXPECT_FALSE(germs->isVisible());
    EXPECT_TRUE(scene->isPropTouchEnabled());
    // A successful sterilisation takes the germs.
    scene->shaJunCallBack(true);
    EXPECT_EQ(scene->getDiseaseNode(10), nullptr);
    EXPECT_EQ(find("xijun_1"), nullptr);
}

TEST_F(TreatmentScene, ACavemanInTearsDoesNotCryAtAPainfulTool) {
    EyesData::getInstance()->setRoleResPath(1);
    UIEyes* scene = openEyes(0);
    auto criesDuringUse = [&](const char* spot) {
        bool cried = false;
        dragTo("dj_bd", find(spot)->getWorldPosition());
        // The emotion is sampled on each frame, since crying may begin and end within the flight.
        // The limit of 600 frames equals 10 s.
        for (int i = 0; i < 600 && scene->getDraggedCopy(); ++i) {
            wait(1.0f / 60.0f);
            cried = cried || scene->getEmotion() == UIEyes::CRY;
        }
        wait(2.1f);
        return cried;
    };
    EXPECT_FALSE(criesDuringUse("yuqing_1"));
    // Problem 22, the tears, has two spots. Once both are treated its node is null, and the same
    // painful tool must then make the patient cry.
    use("dj_zhijin", "yanlei_1");
    wait(2.1f);
    use("dj_zhijin", "yanlei_2");
    ASSERT_EQ(scene->getDiseaseNode(22), nullptr);
    EXPECT_TRUE(criesDuringUse("yuqing_2"));
}

TEST_F(TreatmentScene, DamagedCatalogueGivesAPlayableSceneWithoutProblems) {
    // The JSON breaks off in the middle of an entry, so parsing it fails as a whole.
    write("Config/Data_Prop.json", "[{\"ID\": 0, \"EN_Name\": ");
    // The data object has to be recreated for the damaged file to be read, and the role is then
    // set again on the new object.
    EyesData::reset();
    EyesData::getInstance()->setRoleResPath(0);
    UIEyes* scene = openEyes(0);
    EXPECT_EQ(countLogged("get json data err!"), 1);
    EXPECT_EQ(scene->getDiseaseNode(0), nullptr);
    // The tools still come in full without the catalogue. Only the problems are lost, so the drag
    // below finds nothing to cure and dj_qdg stays unfinished.
    EXPECT_EQ(scene->getNowPropStutas().size(), 5u);
    dragTo("dj_qdg", {320, 700});
    settle();
    EXPECT_TRUE(scene->isPropTouchEnabled());
    EXPECT_FALSE(done("dj_qdg"));
}

TEST_F(TreatmentScene, LayoutMissingNamedNodesIsLoggedAndStillPlays) {
    // Keeps just the eyes, their hit panel and the tool bar. The pimples hang under role_eyes, so
    // a spot can still be found and treated further down.
    write("UIFile/UIRole1Girl.csb", R"({"type":"Node","name":"UIRole1Girl","children":[
      {"type":"Node","name":"role_eyes","position":[120,600],"size":[400,200]},
      {"type":"Panel","name":"Panel_Eyes_Hit","position":[320,700],"size":[300,160],"anchor":[0.5,0.5]},
      {"type":"Node","name":"Prop_Bar"}]})");
    UIEyes* scene = openEyes(0);
    EXPECT_TRUE(logged("has no node 'Eyes_Blink'"));
    EXPECT_TRUE(logged("has no node 'Panel_Tishi'"));
    use("dj_sdt");
    EXPECT_TRUE(done("dj_sdt"));
    use("dj_qdg", "gedapian_1");
    EXPECT_TRUE(scene->isPropTouchEnabled());
}
