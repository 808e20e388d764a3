/*
 * Checks the entrances and exits of a dialog's frame and shade: flown in from a point or popped up
 * in place, then closed with or without a callback. A small dialog builds the two named nodes, and
 * the fixture puts it alone in a new scene. The tests start a movement, let time pass with wait,
 * and read position, scale and opacity at chosen moments, so the expectations depend on the order
 * of the waits.
 */
#include "engine/scene/Scene.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/BaseNode.h"
#include "game/frame/DialogFlight.h"
#include "game/GameFixture.h"

namespace {
// A dialog whose layout holds a frame standing at (320, 500) and a shade.
class Dialog : public BaseLayer {
public:
    static Dialog* create() { return eng::createRef<Dialog>(nullptr); }
    void onCreate(void*) override {
        eng::Node* tree = eng::Node::create();
        frame = eng::Node::create();
        frame->setName("Sprite_Kuang");
        frame->setPosition(320, 500);
        shade = eng::Node::create();
        shade->setName("Panel_Parent");
        // Starts fully transparent, so the 180 read after the fly-in can only have been set by the
        // flight.
        shade->setOpacity(0);
        tree->addChild(shade);
        tree->addChild(frame);
        layout = BaseNode::create(tree);
        addChild(layout);
    }
    BaseNode* layout = nullptr;
    eng::Node* frame = nullptr;
    eng::Node* shade = nullptr;
    DialogFlight flight;
};

class DialogFlightTest : public GameFixture {
protected:
    Dialog* open() {
        auto* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        Dialog* dialog = Dialog::create();
        scene->addChild(dialog);
        ctx().step(0);
        return dialog;
    }
    // open() adds just the dialog to the scene, so 1 means it is still there and 0 that it was
    // removed.
    size_t dialogsOnShow() { return eng::Director::getInstance()->getRunningScene()->getChildrenCount(); }
};
}  // namespace

TEST_F(DialogFlightTest, FlownInFrameGoesBackToWhereItCameFromOnceWhateverClosesIt) {
    Dialog* dialog = open();
    dialog->flight.flyIn(dialog->layout, {100, 200});
    EXPECT_EQ(dialog->frame->getPosition(), (eng::Vec2{100, 200}));
    wait(1.5f);
    EXPECT_EQ(dialog->frame->getPosition(), (eng::Vec2{320, 500}));
    EXPECT_FLOAT_EQ(dialog->frame->getScale(), 1.0f);
    EXPECT_EQ(dialog->shade->getOpacity(), 180);

    int done = 0;
    EXPECT_TRUE(dialog->flight.close(dialog, dialog->layout, {}, [&done] { ++done; }));
    // 0.25 s falls inside the fly-out, so both later calls are refused. Had the second callback
    // been kept as well, done would end at 11 instead of 1.
    wait(0.25f);
    // Back during the fly-out, then a tap on another button.
    EXPECT_FALSE(dialog->flight.close(dialog, dialog->layout));
    EXPECT_FALSE(dialog->flight.close(dialog, dialog->layout, {}, [&done] { done += 10; }));
    EXPECT_TRUE(dialog->flight.isClosing());
    wait(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(dialogsOnShow(), 1u) << "the callback decides what goes";
    EXPECT_EQ(dialog->frame->getPosition(), (eng::Vec2{100, 200}));
    EXPECT_FLOAT_EQ(dialog->frame->getScale(), 0.0f);
    EXPECT_EQ(dialog->shade->getOpacity(), 0);
}

TEST_F(DialogFlightTest, PoppedUpFrameWaitsThenShrinksInPlaceAndAGoneDialogHearsNothing) {
    Dialog* dialog = open();
    dialog->flight.popIn(dialog->layout);
    EXPECT_FLOAT_EQ(dialog->frame->getScale(), 0.0f);
    wait(1.0f);
    EXPECT_FLOAT_EQ(dialog->frame->getScale(), 1.0f);

    ASSERT_TRUE(dialog->flight.close(dialog, dialog->layout, {1.0f, 0.25f}, nullptr));
    // The timing is a 1.0 s wait and then a 0.25 s shrink. At 0.9 s the scale is untouched; at 1.3
    // s the full 1.25 s has passed.
    wait(0.9f);
    EXPECT_FLOAT_EQ(dialog->frame->getScale(), 1.0f) << "still waiting";
    wait(0.4f);
    EXPECT_EQ(dialogsOnShow(), 0u) << "removed when no callback is given";

    // Closed with a callback, then dropped by its screen before the close ends.
    Dialog* other = open();
    int done = 0;
    ASSERT_TRUE(other->flight.close(other, other->layout, {0.5f, 0.25f}, [&done] { ++done; }));
    // The close would end at 0.75 s, so the 1.0 s wait goes past the moment the callback would
    // have run.
    other->removeFromParent();
    wait(1.0f);
    EXPECT_EQ(done, 0);
}
