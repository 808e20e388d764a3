#include "UiFixture.h"

#include "engine/app/HeadlessContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace eng;
using namespace eng::ui;

namespace {

Layout* panel(Color3B color, Size size, Vec2 at) {
    Layout* p = Layout::create();
    p->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    p->setBackGroundColor(color);
    p->setContentSize(size);
    p->setPosition(at);
    return p;
}

// Pixel at a design point of a 100 x 100 frame, as 0xRRGGBBAA.
uint32_t at(const Image& img, int x, int y) { return img.pixelAt(x, 100 - 1 - y); }

}  // namespace

TEST_F(UiTest, DrawsBackgroundsPicturesAndClipsChildren) {
    HeadlessContext ctx({100, 100}, {100, 100});
    ASSERT_TRUE(ctx.ok());
    Scene* s = Scene::create();
    ctx.director()->runWithScene(s);

    s->addChild(panel(Color3B::RED, {100, 50}, {0, 0}));
    Layout* clip = panel(Color3B::BLACK, {50, 50}, {0, 50});
    clip->setBackGroundColorOpacity(0);
    clip->setClippingEnabled(true);
    clip->addChild(panel(Color3B::BLUE, {100, 50}, {0, 0}));
    s->addChild(clip);
    ImageView* picture = ImageView::create("wide.png");
    picture->setPosition({80, 20});
    s->addChild(picture);
    Button* button = Button::create("red.png");
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize({20, 20});
    button->setPosition({80, 80});
    button->setEnabled(false);  // no disabled picture: the normal one, darkened
    s->addChild(button);

    ctx.step();
    Image img = ctx.draw();
    EXPECT_EQ(at(img, 50, 10), 0xFF0000FFu);  // panel background
    EXPECT_EQ(at(img, 80, 20), 0x0000FFFFu);  // picture over it
    EXPECT_EQ(at(img, 25, 75), 0x0000FFFFu);  // the clipped child inside its panel
    EXPECT_EQ(at(img, 60, 60), 0x000000FFu);  // and cut off outside it
    EXPECT_EQ(at(img, 80, 80), 0x800000FFu);  // stretched to 20 x 20, darkened
    EXPECT_EQ(at(img, 80, 92), 0x000000FFu);

    button->setEnabled(true);
    button->setOpacity(0);
    img = ctx.draw();
    EXPECT_EQ(at(img, 80, 80), 0x000000FFu);
}
