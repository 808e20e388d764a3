/*
 * Tests how touches reach widgets in a live scene: which widget gets one, what its callback hears,
 * and what happens when the callback changes the widget. Tests place panels, record their
 * callbacks as text lines such as "w began" in one shared list, send touches through the
 * dispatcher and compare the list. Since that list keeps the order across widgets, it also shows
 * when a widget that should stay silent was heard.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace eng;
using namespace eng::ui;
using Phase = EventTouch::Phase;
using T = Widget::TouchEventType;

namespace {

// A 100x100 touch-enabled panel centred at (200, 200) in the scene.
class WidgetTouchTest : public UiTest {
protected:
    Layout* addPanel(Node* parent, Vec2 at, Size size = {100, 100}) {
        Layout* w = Layout::create();
        w->setContentSize(size);
        w->setPosition(at);
        w->setTouchEnabled(true);
        parent->addChild(w);
        return w;
    }

    // The name is captured by value because the callback outlives this call. The widget keeps the
    // callback, so it must not be touched after the fixture is gone.
    void record(Widget* w, const std::string& who) {
        w->addTouchEventListener([this, who](Ref*, T type) {
            // Indexed by the enum's value, so the names have to follow the order of
            // TouchEventType.
            static const char* kNames[] = {"began", "moved", "ended", "cancelled"};
            events.push_back(who + " " + kNames[int(type)]);
        });
    }

    std::vector<std::string> events;
};

}  // namespace

TEST_F(WidgetTouchTest, ReportsEachPhaseAndTracksTheFinger) {
    Layout* w = addPanel(scene, {200, 200});
    record(w, "w");
    touch(Phase::BEGAN, {200, 200});
    EXPECT_TRUE(w->isHighlighted());
    // The panel covers 150 to 250 both ways. A finger outside it still reports moves to the widget
    // where it went down, and only the highlight goes.
    touch(Phase::MOVED, {400, 400});
    EXPECT_FALSE(w->isHighlighted());
    touch(Phase::MOVED, {210, 190});
    EXPECT_TRUE(w->isHighlighted());
    touch(Phase::ENDED, {210, 190});
    EXPECT_FALSE(w->isHighlighted());
    EXPECT_EQ(events, (std::vector<std::string>{"w began", "w moved", "w moved", "w ended"}));
    EXPECT_EQ(w->getTouchBeganPosition(), Vec2(200, 200));
    EXPECT_EQ(w->getTouchMovePosition(), Vec2(210, 190));
    EXPECT_EQ(w->getTouchEndPosition(), Vec2(210, 190));

    events.clear();
    touch(Phase::BEGAN, {160, 160});
    // The end position decides the outcome even with no move before it: (400, 400) is outside, so
    // the lift counts as cancelled.
    touch(Phase::ENDED, {400, 400});  // lifted off the widget
    touch(Phase::BEGAN, {160, 160});
    touch(Phase::CANCELLED, {160, 160});
    EXPECT_EQ(events, (std::vector<std::string>{"w began", "w cancelled", "w began", "w cancelled"}));
}

TEST_F(WidgetTouchTest, DisabledHiddenAndUntouchableWidgetsLetTouchesThrough) {
    // The larger panel lies behind the front one and shows where a touch goes when the front one
    // does not take it.
    Layout* back = addPanel(scene, {200, 200}, {300, 300});
    Layout* front = addPanel(scene, {200, 200});
    record(back, "back");
    record(front, "front");
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    // The cases share one front panel and run in order. Each is switched on, tested, then switched
    // off to prove the panel hears touches again.
    const Case cases[] = {
        {"disabled", [&](bool on) { front->setEnabled(!on); }},
        {"touch off", [&](bool on) { front->setTouchEnabled(!on); }},
        {"hidden parent", [&](bool on) {
             if (on) {
                 Node* holder = Node::create();
                 scene->addChild(holder);
                 // The extra reference keeps the panel alive between leaving the scene and joining
                 // the holder. Removing it without cleanup leaves its state as it was for the
                 // move.
                 front->retain();
                 front->removeFromParentAndCleanup(false);
                 holder->addChild(front);
                 front->release();
                 holder->setVisible(false);
             } else {
                 // Only visibility is restored. The panel stays inside the holder, which is fine
                 // for the last case but would matter to one added after it.
                 front->getParent()->setVisible(true);
             }
         }},
    };
    for (const Case& c : cases) {
        events.clear();
        c.set(true);
        touch(Phase::BEGAN, {200, 200});
        touch(Phase::ENDED, {200, 200});
        EXPECT_EQ(events, (std::vector<std::string>{"back began", "back ended"})) << c.what;
        c.set(false);
        events.clear();
        touch(Phase::BEGAN, {200, 200});
        touch(Phase::ENDED, {200, 200});
        EXPECT_EQ(events, (std::vector<std::string>{"front began", "front ended"})) << c.what;
    }
}

TEST_F(WidgetTouchTest, ASwallowingPanelShieldsTheButtonBehind) {
    Button* button = Button::create("red.png");
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize({100, 100});
    button->setPosition({200, 200});
    button->setTouchEnabled(true);
    scene->addChild(button);
    record(button, "button");
    // Centred at (320, 480) with size 640 x 960, the panel spans from the origin over the button,
    // and being added later it lies in front.
    Layout* dim = addPanel(scene, {320, 480}, {640, 960});
    record(dim, "panel");
    touch(Phase::BEGAN, {200, 200});
    touch(Phase::ENDED, {200, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"panel began", "panel ended"}));

    events.clear();
    // With touch off the panel still covers the button but no longer stops the touch.
    dim->setTouchEnabled(false);
    touch(Phase::BEGAN, {200, 200});
    touch(Phase::ENDED, {200, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"button began", "button ended"}));
}

TEST_F(WidgetTouchTest, ClippingAncestorsHideWhatLiesOutside) {
    Layout* clip = Layout::create();
    clip->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    clip->setContentSize({100, 100});
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    // The panel spans x from 50 to 150 and the clip ends at 100, so x 120 is inside the panel but
    // cut off, while x 80 is inside both.
    Layout* w = addPanel(clip, {100, 50});  // half of it sticks out to the right
    record(w, "w");
    touch(Phase::BEGAN, {120, 50});
    touch(Phase::ENDED, {120, 50});
    EXPECT_TRUE(events.empty());
    touch(Phase::BEGAN, {80, 50});
    touch(Phase::ENDED, {80, 50});
    EXPECT_EQ(events, (std::vector<std::string>{"w began", "w ended"}));
}

TEST_F(WidgetTouchTest, AWidgetRemovedInItsCallbackIsSafe) {
    Layout* w = addPanel(scene, {200, 200});
    w->addTouchEventListener([](Ref* sender, T type) {
        // Leaving the parent here may drop the last lasting reference to the widget while its own
        // callback is still running.
        if (type == T::BEGAN) static_cast<Node*>(sender)->removeFromParent();
    });
    touch(Phase::BEGAN, {200, 200});
    // Releases what the pool still holds, so the move and the lift arrive after the widget has
    // left the scene for good.
    eng::AutoreleasePool::getInstance().clear();
    touch(Phase::MOVED, {201, 200});
    touch(Phase::ENDED, {201, 200});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTouchTest, AWidgetPutBackAfterCleanupHearsAgain) {
    Layout* w = addPanel(scene, {200, 200});
    record(w, "w");
    // Without this reference, removal could destroy the widget before it is added again.
    w->retain();
    w->removeFromParent();
    scene->addChild(w);
    w->release();
    // The callback was set before the removal and is not set again, so it has to survive the
    // cleanup along with the touch setting.
    touch(Phase::BEGAN, {200, 200});
    touch(Phase::ENDED, {200, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"w began", "w ended"}));
}

TEST_F(WidgetTouchTest, TouchTurnedOffInsideItsOwnCallbackComesBackWithTheSameCallback) {
    Layout* w = addPanel(scene, {200, 200});
    int ended = 0;
    w->addTouchEventListener([&](Ref* sender, T type) {
        if (type != T::ENDED) return;
        ++ended;
        // Turning touch off must leave the callback in place, since it is running now and is
        // needed again in the next round.
        static_cast<Widget*>(sender)->setTouchEnabled(false);
    });
    for (int round = 0; round < 2; ++round) {
        touch(Phase::BEGAN, {200, 200});
        touch(Phase::ENDED, {200, 200});
        // The second tap of a round falls on a widget with touch off, so the count rises by one
        // per round and not by two.
        touch(Phase::BEGAN, {200, 200});
        touch(Phase::ENDED, {200, 200});
        EXPECT_EQ(ended, round + 1);
        // Only the touch setting is restored, with no new callback, so the second round proves
        // that the first one was kept.
        w->setTouchEnabled(true);
    }
}
