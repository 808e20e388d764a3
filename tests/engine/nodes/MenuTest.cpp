/*
 * Sends touches through the director's event dispatcher, as real input would arrive, and checks
 * when menu items fire, which image they show and when they ignore touches. The fixture builds one
 * item in one menu and counts its activations; most tests vary the touch sequence or the enabled,
 * visible and parent state around it. The last test asks for the monkey's touch targets instead,
 * which must follow the same enabled and visible rules.
 */
#include "NodesTestSupport.h"

#include "engine/app/MonkeyInput.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"

using namespace eng;
using nodes_test::NodesTest;

namespace {

using Phase = EventTouch::Phase;

struct TouchStep {
    Phase phase;
    Vec2 at;
};

// Sends the steps in order as one finger, id 0. No frame runs between them, so the result depends
// on dispatch alone.
void play(const std::vector<TouchStep>& steps) {
    for (const TouchStep& s : steps) Director::getInstance()->getEventDispatcher()->dispatchTouch(s.phase, 0, s.at);
}

}  // namespace

class MenuTest : public NodesTest {
protected:
    // A 100 x 50 item centred at (200, 300) in a menu at (0, 0).
    MenuItem* addItem() {
        // The callback holds a pointer to the fixture's counter, so a test can set the counter to
        // 0 between cases and the item still counts into it.
        int* count = &activations;
        MenuItem* item = MenuItem::create([count](Ref*) { ++*count; });
        item->setContentSize(Size(100, 50));
        item->setPosition(200, 300);
        menu = Menu::create(item);
        menu->setPosition(Vec2::ZERO);
        scene->addChild(menu);
        return item;
    }
    int activations = 0;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, ActivatesOnlyWhenTheTouchEndsOnAnEnabledItem) {
    // The item covers x 150 to 250 and y 275 to 325, so (210, 310) is inside and (400, 600) is
    // well outside.
    const Vec2 in(210, 310), out(400, 600);
    struct Case {
        const char* name;
        bool enabled;
        std::vector<TouchStep> steps;
        int expected;
    } cases[] = {
        {"tap inside", true, {{Phase::BEGAN, in}, {Phase::ENDED, in}}, 1},
        {"moved out", true, {{Phase::BEGAN, in}, {Phase::MOVED, out}, {Phase::ENDED, out}}, 0},
        {"out and back", true, {{Phase::BEGAN, in}, {Phase::MOVED, out}, {Phase::MOVED, in}, {Phase::ENDED, in}}, 1},
        {"began outside", true, {{Phase::BEGAN, out}, {Phase::MOVED, in}, {Phase::ENDED, in}}, 0},
        {"cancelled", true, {{Phase::BEGAN, in}, {Phase::CANCELLED, in}}, 0},
        {"disabled", false, {{Phase::BEGAN, in}, {Phase::ENDED, in}}, 0},
    };
    for (const Case& c : cases) {
        activations = 0;
        MenuItem* item = addItem();
        item->setEnabled(c.enabled);
        play(c.steps);
        EXPECT_EQ(activations, c.expected) << c.name;
        EXPECT_FALSE(item->isSelected()) << c.name;
        // Each case adds a new menu at the same place. One left behind would also react to the
        // next case's touches.
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, ShowsTheSelectedImageWhilePressed) {
    writePng("btn.png", 80, 40, 0xff0000ff);
    writePng("btn_on.png", 80, 40, 0x00ff00ff);
    MenuItemImage* item = MenuItemImage::create("btn.png", "btn_on.png", [](Ref*) {});
    item->setPosition(100, 100);
    scene->addChild(Menu::create(item));
    // The item takes its size from the normal image, which is also what the touch at (100, 100) is
    // tested against.
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());

    play({{Phase::BEGAN, Vec2(100, 100)}});
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    play({{Phase::ENDED, Vec2(100, 100)}});
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());

    logLines.clear();
    MenuItemImage* missing = MenuItemImage::create("gone.png", "", [](Ref*) {});
    EXPECT_TRUE(logged("gone.png"));
    // An empty name for the selected image means that there is none, so code that swaps images has
    // to allow for null.
    EXPECT_EQ(missing->getSelectedImage(), nullptr);
}

TEST_F(MenuTest, CallbackMayRemoveItsOwnMenu) {
    MenuItem* item = addItem();
    // The menu is copied to a local because the callback replaces the counting one from addItem
    // and has to name the menu that it removes.
    Menu* owner = menu;
    item->setCallback([this, owner](Ref*) {
        ++activations;
        owner->removeFromParent();
    });
    play({{Phase::BEGAN, Vec2(200, 300)}, {Phase::ENDED, Vec2(200, 300)}});
    // A whole frame passes between the two taps, so the second meets the scene after any
    // end-of-frame work.
    step(1.0f / 60);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    play({{Phase::BEGAN, Vec2(200, 300)}, {Phase::ENDED, Vec2(200, 300)}});
    EXPECT_EQ(activations, 1) << "a removed menu hears nothing";
}

TEST_F(MenuTest, HiddenParentHidesTheMenuFromTouches) {
    addItem();
    Node* parent = Node::create();
    scene->addChild(parent);
    // Leaving the scene drops the scene's reference. The extra one held here keeps the menu alive
    // until the new parent has taken its own.
    menu->retain();
    menu->removeFromParent();
    parent->addChild(menu);
    menu->release();
    parent->setVisible(false);
    play({{Phase::BEGAN, Vec2(200, 300)}, {Phase::ENDED, Vec2(200, 300)}});
    EXPECT_EQ(activations, 0);
    parent->setVisible(true);
    play({{Phase::BEGAN, Vec2(200, 300)}, {Phase::ENDED, Vec2(200, 300)}});
    EXPECT_EQ(activations, 1) << "re-added after a clean-up, the menu hears touches again";
}

// The monkey aims at menu items as at widgets: those a touch would press now.
TEST_F(MenuTest, TheMonkeyAimsAtItemsThatTakeTouches) {
    MenuItem* item = addItem();
    EXPECT_EQ(touchTargets(scene), std::vector<Vec2>{Vec2(200, 300)});
    item->setEnabled(false);
    EXPECT_TRUE(touchTargets(scene).empty()) << "a disabled item";
    // Each switch is turned back on before the next is turned off, so every empty result has a
    // single cause.
    item->setEnabled(true);
    menu->setEnabled(false);
    EXPECT_TRUE(touchTargets(scene).empty()) << "an item of a disabled menu";
    menu->setEnabled(true);
    menu->setVisible(false);
    EXPECT_TRUE(touchTargets(scene).empty()) << "an item of a hidden menu";
}
