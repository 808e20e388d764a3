// The sterilisation dialog: each germ dies once, success only with all five, the result
// reported exactly once whichever way the dialog closes, and the scene's germ tool cured by
// a success.
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/treatment/TreatmentFixture.h"
#include "game/treatment/UIShaJun.h"

namespace {
// Opens stage 1 for each test, where the germ tool belongs to the visit. Most tests attach the
// dialog themselves and collect its reports; the last one lets the tool open it.
class Sterilisation : public TreatmentFixture {
protected:
    UIEyes* scene = nullptr;
    // Keeps every report in order, so the tests can check how often the dialog answered as well as
    // what it said.
    std::vector<bool> results;
    void SetUp() override {
        TreatmentFixture::SetUp();
        scene = openEyes(1);
        ASSERT_NE(scene, nullptr);
    }
    // The callback is set before the dialog joins the scene, so no report can be lost. It captures
    // the fixture, which therefore has to outlive the dialog.
    UIShaJun* open() {
        UIShaJun* dialog = UIShaJun::create();
        dialog->addSelCallBack([this](bool ok) { results.push_back(ok); });
        scene->addChild(dialog, 11);
        wait(1.0f);  // the frame has popped in
        return dialog;
    }
    eng::Node* panel(UIShaJun* dialog, int n) { return dialog->getLayout()->findWithByName("Panel_XJ_" + std::to_string(n)); }
    // Taps the germs in the given order with 0.1 s after each, so the clock has moved on by that
    // much when the call returns.
    void kill(UIShaJun* dialog, std::initializer_list<int> germs) {
        for (int n : germs) {
            tap(panel(dialog, n));
            wait(0.1f);
        }
    }
    // Adds one for each logged request whose file name contains the text. The log is not cleared
    // here, so the number is a running total, not the deaths since the last call.
    int deathSounds() const {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getRequestLog()) n += r.file.find("Sound_death") != std::string::npos;
        return n;
    }
    UIShaJun* openDialog() {
        for (eng::Node* child : scene->getChildren())
            if (auto* dialog = dynamic_cast<UIShaJun*>(child)) return dialog;
        return nullptr;
    }
};
}  // namespace

TEST_F(Sterilisation, FiveGermsReportTrueOnceAboutFourAndAHalfSecondsAfterTheLast) {
    eng::WeakPtr<UIShaJun> dialog(open());
    kill(dialog.get(), {1, 2, 3, 4});
    EXPECT_EQ(deathSounds(), 4);
    tap(panel(dialog.get(), 5));
    ASSERT_EQ(dialog.get()->getKilled(), 5);
    // The numbered panel is the touch area and its parent is the germ's picture, which is the node
    // that disappears.
    eng::Node* germ = panel(dialog.get(), 5)->getParent();
    EXPECT_EQ(germ->getOpacity(), 0);
    wait(0.2f);
    eng::Node* splat = nullptr;
    // The splat is looked for by place, as it is another sprite beside the germ at exactly the
    // same position. The germ itself also matches that position and has to be left out.
    for (eng::Node* child : germ->getParent()->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->getPosition() == germ->getPosition() && s != germ) splat = s;
    ASSERT_NE(splat, nullptr);
    EXPECT_NEAR(splat->getScale(), 1.25f, 0.01f);
    // After the last germ, close and back do nothing: the dialog still leaves with true.
    pressBack();
    tap(dialog.get()->getLayout()->findWithByName("Button_Close"));
    wait(4.1f);
    EXPECT_TRUE(results.empty());
    ASSERT_NE(dialog.get(), nullptr);
    bool sparkle = false;
    for (eng::Node* child : dialog.get()->getLayout()->findWithByName("Sprite_Jun")->getChildren())
        sparkle |= dynamic_cast<eng::ParticleSystem*>(child) != nullptr;
    EXPECT_TRUE(sparkle);
    bool cheer = false;
    for (const auto& r : eng::AudioEngine::getInstance()->getRequestLog()) cheer |= r.file == "Sound/Sound_effect1.wav";
    EXPECT_TRUE(cheer);
    wait(0.3f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(dialog.get(), nullptr);
    // Runs on after the dialog has gone, to catch a second report that arrives late.
    wait(3.0f);
    EXPECT_EQ(results.size(), 1u);
}

// Calls the handler directly for two ends, which bypasses the touch system. The dialog itself must
// therefore ignore the second end; the disabled panel alone would not stop it.
TEST_F(Sterilisation, AGermDiesOnceEvenWhenTwoFingersEndOnIt) {
    UIShaJun* dialog = open();
    auto* germ = dynamic_cast<eng::ui::Widget*>(panel(dialog, 3));
    // Both fingers went down before either lifted: the panel reports two ends.
    dialog->onTouchEvent(germ, germ->getName(), BaseLayer::TouchType::ENDED);
    dialog->onTouchEvent(germ, germ->getName(), BaseLayer::TouchType::ENDED);
    tap(germ);
    EXPECT_EQ(dialog->getKilled(), 1);
    EXPECT_FALSE(germ->isTouchEnabled());
    EXPECT_EQ(deathSounds(), 1);
    kill(dialog, {1, 2, 4});
    // Longer than the 4.5 s a success takes to report, so silence here means that four dead germs
    // started nothing.
    wait(6.0f);
    EXPECT_TRUE(results.empty()) << "four germs are not a success";
}

TEST_F(Sterilisation, EveryWayOutReportsExactlyOnce) {
    struct Case {
        const char* what;
        std::vector<int> before;  // germs killed before leaving
        bool close, back, killRestDuringSquash;
        float reportedBy;
        bool result;
    };
    // The last two rows show what overrides a pending close: back shortens the wait from 1.15 s to
    // 0.55 s, and killing the fifth germ during the squash turns the answer into true after 4.55
    // s.
    const Case cases[] = {
        {"back with two dead", {1, 2}, false, true, false, 0.55f, false},
        {"close button", {}, true, false, false, 1.15f, false},
        {"close then back", {1}, true, true, false, 0.55f, false},
        {"close, last germ during its squash", {1, 2, 3, 4}, true, false, true, 4.55f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        eng::WeakPtr<UIShaJun> dialog(open());
        for (int n : c.before) tap(panel(dialog.get(), n));
        // The order of these steps matters, because the kill and the back key have to arrive while
        // the close button's squash is still pending. No wait stands between them, so the report
        // time counts from here.
        if (c.close) tap(dialog.get()->getLayout()->findWithByName("Button_Close"));
        if (c.killRestDuringSquash) tap(panel(dialog.get(), 5));
        if (c.back) pressBack();
        wait(c.reportedBy - 0.1f);
        EXPECT_TRUE(results.empty());
        wait(0.1f);
        EXPECT_EQ(results, std::vector<bool>{c.result});
        // Longer than the success delay, so a second ending started alongside the first would also
        // show up in the count.
        wait(5.0f);
        EXPECT_EQ(results.size(), 1u);
        EXPECT_EQ(dialog.get(), nullptr);
    }
}

TEST_F(Sterilisation, GermsMoveByTheirTables) {
    // Built here and not through open(), because that helper waits a second and the germs would
    // have moved before their starting places were noted.
    UIShaJun* dialog = UIShaJun::create();
    scene->addChild(dialog, 11);
    struct Case { const char* germ; float dx, dy; bool jumps, flipped; };
    // 1.5 s in: half-way along the first leg (xijun1, xijun4) or the second (xijun2, xijun5).
    const Case cases[] = {{"xijun1", 150, 0, true, true}, {"xijun2", -100, 0, false, true}, {"xijun3", 0, 0, false, false},
                          {"xijun4", 90, 0, true, false}, {"xijun5", 0, -150, false, true}};
    std::vector<eng::Vec2> from;
    for (const Case& c : cases) from.push_back(dialog->getLayout()->findWithByName(c.germ)->getPosition());
    wait(1.5f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.germ);
        auto* germ = dynamic_cast<eng::Sprite*>(dialog->getLayout()->findWithByName(c.germ));
        ASSERT_NE(germ, nullptr);
        eng::Vec2 moved = germ->getPosition() - from[i];
        EXPECT_NEAR(moved.x, c.dx, 1.0f);
        // A jumping germ's height changes along its arc, so just its sideways travel is compared
        // with the table.
        if (!c.jumps) {
            EXPECT_NEAR(moved.y, c.dy, 1.0f);
        }
        EXPECT_EQ(germ->isFlippedX(), c.flipped);
    }
}

// Uses the tool twice in one visit. Leaving the dialog early must keep the germs and the
// unfinished tool; killing all five must clear both, with touches enabled again each time.
TEST_F(Sterilisation, TheGermToolCuresOnlyWhenEveryGermIsGone) {
    dragTo("dj_fdj", find("Panel_Eyes_Hit")->getWorldPosition());
    // Time for the tool to reach the eyes and for the dialog to open.
    wait(1.5f);
    UIShaJun* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 11);
    // The scene behind takes no touch: its home button is under the dialog's dim panel.
    tap(find("Button_Home"));
    wait(0.7f);
    EXPECT_EQ(GameManager::getInstance()->getCurrentScreen(), scene);
    pressBack();
    // Steps until the tool is home, for at most 480 steps or 8 s, because the copy is still out
    // while the dialog is open.
    for (int i = 0; i < 8 * 60 && scene->getDraggedCopy(); ++i) wait(1.0f / 60.0f);
    EXPECT_EQ(GameManager::getInstance()->getCurrentScreen(), scene) << "back closed the dialog, not the scene";
    EXPECT_FALSE(scene->getPropToNowPropStutas("dj_fdj"));
    EXPECT_NE(scene->getDiseaseNode(10), nullptr);
    EXPECT_TRUE(scene->isPropTouchEnabled());

    dragTo("dj_fdj", find("Panel_Eyes_Hit")->getWorldPosition());
    wait(1.5f);
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    kill(dialog, {1, 2, 3, 4, 5});
    // Allows 10 s this time, since the success is reported about 4.5 s after the last germ and the
    // tool flies home after that.
    for (int i = 0; i < 10 * 60 && scene->getDraggedCopy(); ++i) wait(1.0f / 60.0f);
    EXPECT_EQ(scene->getDraggedCopy(), nullptr);
    EXPECT_TRUE(scene->getPropToNowPropStutas("dj_fdj"));
    EXPECT_EQ(scene->getDiseaseNode(10), nullptr);
    EXPECT_TRUE(scene->isPropTouchEnabled());
}
