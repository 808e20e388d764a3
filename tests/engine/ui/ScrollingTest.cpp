/*
 * Tests scrolling containers inside a running scene, using the fixture's touches and frame steps.
 * The list test checks pure layout arithmetic after items are added, removed and realigned. The
 * scroll view test follows one finger from a press on a child button to a scroll that takes the
 * touch over, then lets the flick and the bounce play out over many frames.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

using namespace eng;
using namespace eng::ui;
using Phase = EventTouch::Phase;

namespace {

Layout* item(Size size) {
    Layout* l = Layout::create();
    l->setContentSize(size);
    return l;
}

}  // namespace

TEST_F(UiTest, ListViewStacksItemsFromTheTopAndSizesItsContent) {
    ListView* list = ListView::create();
    list->setContentSize({200, 300});
    list->setItemsMargin(10);
    scene->addChild(list);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));  // never smaller than the view
    for (int i = 0; i < 5; ++i) list->pushBackCustomItem(item({100, 80}));
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 5 * 80 + 4 * 10));
    // Positions are item centres with y pointing up, so the first item sits half its height, 40,
    // below the content height of 440.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 440 - 40));
    EXPECT_EQ(list->getItem(4)->getPosition(), Vec2(100, 40));
    // The top of the content shows first.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 300 - 440));
    // Four items and three margins remain, 320 + 30 = 350, and the new first item moves to 350 -
    // 40 = 310.
    list->removeItem(0);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 350));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 310));
    list->setGravity(TextAlign::Left);
    // Left alignment puts the centre at half the item's width of 100.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 310));
}

TEST_F(UiTest, ScrollViewFollowsTheFingerAndTakesTheTouchFromAButton) {
    ScrollView* view = ScrollView::create();
    view->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    view->setContentSize({200, 200});
    view->setInnerContainerSize({200, 600});
    scene->addChild(view);
    Button* b = Button::create("red.png");
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({200, 100});
    b->setPosition({100, 550});  // the top row of the content, shown at the top of the view
    b->setTouchEnabled(true);
    view->addChild(b);
    std::vector<Widget::TouchEventType> got;
    b->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { got.push_back(t); });

    // The inner container's y runs from -400, top shown, to 0, bottom shown. At -400 the button's
    // 500 to 600 appears at 100 to 200 in the view, so a touch at y 150 lands on it.
    const float top = 200 - 600;
    EXPECT_EQ(view->getInnerContainerPosition().y, top);
    touch(Phase::BEGAN, {100, 150});
    step();
    touch(Phase::MOVED, {100, 155});  // under the threshold: still a press
    EXPECT_EQ(view->getInnerContainerPosition().y, top);
    step();
    touch(Phase::MOVED, {100, 185});
    // Once the threshold is passed, the content moves by the whole way from the first touch, 185 -
    // 150 = 35, including the 5 that did not scroll earlier.
    EXPECT_EQ(view->getInnerContainerPosition().y, top + 35);
    step();
    touch(Phase::MOVED, {100, 195});
    EXPECT_EQ(view->getInnerContainerPosition().y, top + 45);
    touch(Phase::ENDED, {100, 195});
    // The single MOVED is the small one at 155. The scroll then cancels the press, so the later
    // moves and the lift do not reach the button as MOVED or ENDED.
    EXPECT_EQ(got, (std::vector<Widget::TouchEventType>{Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED,
                                                         Widget::TouchEventType::CANCELED}));
    // The flick carries the content on, then it comes to rest inside its range.
    step(5);
    EXPECT_GT(view->getInnerContainerPosition().y, top + 45);
    step(600);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_LE(view->getInnerContainerPosition().y, 0);

    // Dragging past the top bounces back.
    view->jumpToTop();
    touch(Phase::BEGAN, {100, 100});
    touch(Phase::MOVED, {100, 40});
    EXPECT_LT(view->getInnerContainerPosition().y, top);
    touch(Phase::ENDED, {100, 40});
    step(600);
    EXPECT_EQ(view->getInnerContainerPosition().y, top);
}
