/*
 * Builds node trees from layout files and checks their geometry, their error lines, their clones,
 * run-time picture changes and background preloading. The tests work on one shared layout written
 * during set-up, and look nodes up by name or path after loading. Percent values are resolved by a
 * separate layout pass once the root has its final size, so sizes are set before that pass and
 * checked after it. The clone tests walk model and copy side by side, while the refusal tests
 * expect null plus a single log line.
 */
#include "UiFixture.h"

#include <typeinfo>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/NodeCloner.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

using namespace eng;
using namespace eng::ui;

namespace {

// Ids 49 and 50 are the characters 1 and 2. Each advances by 5, so the text "12" measures 10 wide.
const char* kFnt = R"(info face="t" size=8
common lineHeight=8 base=7 scaleW=32 scaleH=32 pages=1
page id=0 file="sheet.png"
chars count=2
char id=49 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=0
char id=50 x=4 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=0
)";

// Two nodes are called Img_Icon, one deep inside Panel_Top and one directly under the root, so
// that lookup by name and lookup by path give different answers. The two rows of the list differ
// in width and anchor to exercise item placement.
const char* kLayout = R"({
  "type": "Panel", "name": "Root", "size": [640, 960], "spriteSheets": ["sheet.plist"],
  "children": [
    {"type": "Panel", "name": "Panel_Top", "anchor": [0, 0], "positionPercent": [0, 0.5], "sizePercent": [1, 0.5],
     "tag": 7, "backgroundColor": [0, 0, 0], "backgroundOpacity": 100, "touchEnabled": true, "children": [
      {"type": "Button", "name": "Button_Close", "normal": {"file": "red.png"}, "pressed": {"frame": "b.png"},
       "anchor": [1, 1], "positionPercent": [1, 1], "touchEnabled": true, "text": "X", "zOrder": 3},
      {"type": "Node", "name": "Deep", "children": [
        {"type": "Node", "name": "Deeper", "children": [
          {"type": "ImageView", "name": "Img_Icon", "image": {"frame": "a.png"}, "tag": 42}]}]},
      {"type": "Sprite", "name": "Number", "image": {"frame": "b.png"}, "positionPercent": [0.5, 0.5], "flipX": true}]},
    {"type": "ImageView", "name": "Img_Icon", "image": {"file": "wide.png"}, "size": [32, 32]},
    {"type": "Text", "name": "Text_Gold", "text": "12", "fontSize": 24, "textColor": [255, 200, 0]},
    {"type": "TextBMFont", "name": "Font", "font": "t.fnt", "text": "12"},
    {"type": "TextField", "name": "Field", "placeholder": "name", "maxLength": 3},
    {"type": "TextAtlas", "name": "Gem_num", "atlas": "wide.png", "itemSize": [8, 8], "startChar": "1", "text": "21"},
    {"type": "ScrollView", "name": "ScrollList", "size": [200, 100], "innerSize": [200, 300], "children": [
      {"type": "Panel", "name": "Panel_Item", "size": [50, 50], "touchEnabled": true}]},
    {"type": "ListView", "name": "List_View", "size": [200, 100], "itemMargin": 10, "children": [
      {"type": "Panel", "name": "Row", "size": [200, 40], "anchor": [0.5, 0.5]},
      {"type": "Panel", "name": "Row", "size": [100, 40], "anchor": [0, 0]}]},
    {"type": "CheckBox", "name": "CheckBox", "box": {"frame": "b.png"}, "cross": {"frame": "a.png"}, "selected": true}
  ]})";

class LayoutLoaderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The layout names this font, and a missing font makes the whole load fail, so it is
        // written along with the layout.
        writeText("t.fnt", kFnt);
        writeText("UIFile/Fixture.csb", kLayout);
    }

    // Null, and exactly one log line that starts with `start` and holds `part`.
    void expectRefused(const std::string& json, const std::string& part) {
        // Each call overwrites the same path, so the checks depend on the loader reading the file
        // again every time.
        writeText("UIFile/Bad.csb", json);
        logs.clear();
        EXPECT_EQ(LayoutLoader::createNode("UIFile/Bad.csb"), nullptr) << json;
        // This guards the logs[0] reads below. It leaves only this helper, so the calling test
        // goes on with its next case.
        ASSERT_EQ(logs.size(), 1u) << json;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(logs[0].rfind("UIFile/Bad.csb: ", 0), 0u) << logs[0];
        EXPECT_NE(logs[0].find(part), std::string::npos) << logs[0];
    }
};

// Finds the first node with the name and casts it to T. A missing node and a node of another kind
// both report a failure and give null. It has to be EXPECT because gtest's ASSERT cannot be used
// in a function that returns a value.
template <class T>
T* find(Node* root, const std::string& name) {
    auto* n = dynamic_cast<T*>(Helper::seekNodeByName(root, name));
    EXPECT_NE(n, nullptr) << name;
    return n;
}

// Compares two trees node by node and recurses into the children in order. The growing path in
// `at` goes into most messages, so a failure tells which node differs. A failed ASSERT ends the
// comparison of that node and its subtree, but not that of its siblings.
void expectSameTree(const Node* a, const Node* b, const std::string& at = "") {
    std::string here = at + "/" + a->getName();
    // Through the dereferenced pointers typeid gives the real class. Requiring equality here is
    // what lets the later casts of b be used without null checks.
    ASSERT_EQ(typeid(*a), typeid(*b)) << here;
    EXPECT_EQ(a->getName(), b->getName()) << here;
    EXPECT_EQ(a->getTag(), b->getTag()) << here;
    EXPECT_EQ(a->getPosition(), b->getPosition()) << here;
    EXPECT_EQ(a->getContentSize(), b->getContentSize()) << here;
    EXPECT_EQ(a->getAnchorPoint(), b->getAnchorPoint()) << here;
    EXPECT_EQ(a->getLocalZOrder(), b->getLocalZOrder()) << here;
    EXPECT_EQ(a->isVisible(), b->isVisible()) << here;
    EXPECT_EQ(a->getOpacity(), b->getOpacity()) << here;
    EXPECT_EQ(a->isCascadeOpacityEnabled(), b->isCascadeOpacityEnabled()) << here;
    const PercentLayout* pa = getPercentLayout(a);
    const PercentLayout* pb = getPercentLayout(b);
    // Both nodes must have percent data or both must lack it. The check is fatal because pb is
    // dereferenced when pa is set.
    ASSERT_EQ(pa == nullptr, pb == nullptr) << here;
    if (pa) {
        EXPECT_EQ(pa->position, pb->position) << here;
        EXPECT_EQ(pa->size, pb->size) << here;
    }
    if (auto* wa = dynamic_cast<const Widget*>(a)) {
        auto* wb = dynamic_cast<const Widget*>(b);
        EXPECT_EQ(wa->isTouchEnabled(), wb->isTouchEnabled()) << here;
        // Only whether a listener is set gets compared, not which one it is.
        EXPECT_EQ(bool(wa->getTouchEventListener()), bool(wb->getTouchEventListener())) << here;
    }
    if (auto* sa = dynamic_cast<const Sprite*>(a)) {
        auto* sb = dynamic_cast<const Sprite*>(b);
        EXPECT_EQ(sa->getSpriteFrame()->getName(), sb->getSpriteFrame()->getName()) << here;
        EXPECT_EQ(sa->isFlippedX(), sb->isFlippedX()) << here;
    }
    if (auto* ia = dynamic_cast<const ImageView*>(a)) {
        // The pointers must be equal, so a copy shares the loaded texture and does not hold a
        // second one.
        EXPECT_EQ(ia->getVirtualRenderer()->getTexture(), dynamic_cast<const ImageView*>(b)->getVirtualRenderer()->getTexture());
    }
    if (auto* ba = dynamic_cast<const Button*>(a)) {
        auto* bb = dynamic_cast<const Button*>(b);
        EXPECT_EQ(ba->getTitleText(), bb->getTitleText()) << here;
        EXPECT_EQ(ba->getRendererClicked()->getSpriteFrame()->getName(), bb->getRendererClicked()->getSpriteFrame()->getName());
    }
    // Equal counts are required first because the loop uses one index for both child lists.
    ASSERT_EQ(a->getChildrenCount(), b->getChildrenCount()) << here;
    for (size_t i = 0; i < a->getChildrenCount(); ++i) expectSameTree(a->getChildren()[i], b->getChildren()[i], here);
}

}  // namespace

TEST_F(LayoutLoaderTest, BuildsEveryKindAndLaysOutPercentsForTheGivenSize) {
    Node* root = LayoutLoader::createNode("UIFile/Fixture.csb");
    ASSERT_NE(root, nullptr) << (logs.empty() ? "" : logs[0]);
    // gtest evaluates the streamed message only when the check fails, so logs[0] is not read from
    // an empty list.
    EXPECT_TRUE(logs.empty()) << logs[0];

    // The root is made taller than the 960 in the file, so the values below can only come from the
    // new size.
    root->setContentSize(Size(640, 1136));
    Helper::doLayout(root);
    auto* top = find<Layout>(root, "Panel_Top");
    // Half of 1136 is 568, for the height as well as for the y position.
    EXPECT_EQ(top->getContentSize(), Size(640, 568));
    EXPECT_EQ(top->getPosition(), Vec2(0, 568));
    EXPECT_EQ(top->getTag(), 7);
    auto* close = find<Button>(root, "Button_Close");
    // Percent positions refer to the parent, here Panel_Top at 640 by 568, and not to the root.
    // The anchor does not shift the stored position.
    EXPECT_EQ(close->getPosition(), Vec2(640, 568));
    // The layout gives this button no size, so it takes the size of its normal picture.
    EXPECT_EQ(close->getContentSize(), Size(8, 8));
    EXPECT_EQ(close->getLocalZOrder(), 3);
    EXPECT_EQ(close->getTitleText(), "X");
    auto* number = find<Sprite>(root, "Number");
    // Half of 640 and half of 568, again measured on Panel_Top.
    EXPECT_EQ(number->getPosition(), Vec2(320, 284));
    EXPECT_TRUE(number->isFlippedX());
    EXPECT_EQ(number->getSpriteFrame()->getName(), "b.png");

    // Pre-order: the deep Img_Icon of the first subtree comes before the shallow one after it.
    auto* icon = find<ImageView>(root, "Img_Icon");
    EXPECT_EQ(icon->getTag(), 42);
    EXPECT_EQ(icon->getContentSize(), Size(10, 20));
    // A path is followed one child level at a time, so this reaches the shallow icon, whose size
    // of 32 by 32 is set in the file and overrides that of its picture.
    EXPECT_EQ(Helper::seekNodeByPath(root, "Img_Icon")->getContentSize(), Size(32, 32));

    EXPECT_EQ(find<Text>(root, "Text_Gold")->getString(), "12");
    EXPECT_EQ(find<Text>(root, "Text_Gold")->getTextColor(), Color4B(255, 200, 0, 255));
    EXPECT_EQ(find<TextBMFont>(root, "Font")->getVirtualRenderer()->getContentSize().width, 10);
    auto* field = find<TextField>(root, "Field");
    EXPECT_EQ(field->getPlaceHolder(), "name");
    field->setString("abcdef");
    // The limit of 3 from the layout also applies to text set from code: the rest is cut off and
    // the string is not refused.
    EXPECT_EQ(field->getString(), "abc");
    // Two characters in cells of 8 by 8 give 16 by 8.
    EXPECT_EQ(find<TextAtlas>(root, "Gem_num")->getContentSize(), Size(16, 8));
    EXPECT_TRUE(find<CheckBox>(root, "CheckBox")->isSelected());

    auto* scroll = find<ScrollView>(root, "ScrollList");
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(200, 300));
    // Children written under a scroll view end up in its inner container, so getParent does not
    // return the scroll view itself.
    EXPECT_EQ(find<Layout>(root, "Panel_Item")->getParent(), scroll->getInnerContainer());
    auto* list = find<ListView>(root, "List_View");
    ASSERT_EQ(list->getItemCount(), 2u);
    // Two rows of 40 and one margin of 10 need only 90, so the inner height stays at the 100 of
    // the list itself.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100));
    // Rows are stacked from the top. The first spans y 60 to 100, and its centre anchor puts the
    // position at (100, 80). The next spans 10 to 50 below the margin. It is 100 wide and centred
    // in 200, so its corner anchor gives (50, 10).
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 80));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(50, 10));
}

TEST_F(LayoutLoaderTest, RefusesBadFilesWithOneNamedLine) {
    // A file that does not exist is logged without the path prefix that expectRefused looks for,
    // so this case is checked by hand.
    logs.clear();
    EXPECT_EQ(LayoutLoader::createNode("UIFile/Nope.csb"), nullptr);
    EXPECT_EQ(logs, (std::vector<std::string>{"can't find file(UIFile/Nope.csb)"}));

    expectRefused(R"({"type": "Node", "children": [)", "/: malformed JSON");
    // Child numbers count from 0, so /children/1 is the second child.
    expectRefused(R"({"type": "Node", "children": [{"type": "Node"}, {"type": "Node", "size": "big"}]})",
                  "/children/1/size: expected two numbers");
    expectRefused(R"({"type": "Node", "children": [{"type": "Slider"}]})", "/children/0/type: unknown node type \"Slider\"");
    // A misspelt property refuses the whole file instead of being ignored, which would leave the
    // button without its picture.
    expectRefused(R"({"type": "Button", "nromal": {"file": "red.png"}})", "/nromal: unknown property");
    expectRefused(R"({"type": "Node", "children": [{"type": "Sprite", "image": {"file": "gone.png"}}]})",
                  "/children/0/image/file: missing file \"gone.png\"");
    // Here the sheet itself loads and only the frame is absent from it. The next case has no sheet
    // at all, and the error names the sheet entry instead.
    expectRefused(R"({"type": "ImageView", "spriteSheets": ["sheet.plist"], "image": {"frame": "c.png"}})",
                  "/image/frame: no sprite frame \"c.png\"");
    expectRefused(R"({"type": "Node", "spriteSheets": ["nosheet.plist"]})", "/spriteSheets/0: missing file \"nosheet.plist\"");
    expectRefused(R"({"type": "TextBMFont", "font": "none.fnt"})", "/font: missing file \"none.fnt\"");
}

TEST_F(LayoutLoaderTest, CloneCopiesTheWholeSubtree) {
    Node* root = LayoutLoader::createNode("UIFile/Fixture.csb");
    ASSERT_NE(root, nullptr);
    auto* top = find<Layout>(root, "Panel_Top");
    int calls = 0;
    // The listener is added before cloning so that the comparison covers a button with a listener
    // set, not only nodes without one.
    find<Button>(root, "Button_Close")->addTouchEventListener([&](Ref*, Widget::TouchEventType) { ++calls; });
    Widget* copy = top->clone();
    ASSERT_NE(copy, nullptr);
    expectSameTree(top, copy);
    // expectSameTree does not look at the background, so its opacity of 100 from the layout is
    // checked separately.
    EXPECT_EQ(dynamic_cast<Layout*>(copy)->getBackGroundColorOpacity(), 100);

    // Independent: changing the copy leaves the model alone.
    find<Button>(copy, "Button_Close")->setTitleText("Y");
    EXPECT_EQ(find<Button>(root, "Button_Close")->getTitleText(), "X");

    auto* scroll = find<ScrollView>(root, "ScrollList");
    Widget* scrollCopy = scroll->clone();
    EXPECT_EQ(dynamic_cast<ScrollView*>(scrollCopy)->getInnerContainerSize(), Size(200, 300));
    // The item is found by its name alone although it sits in the inner container, so path lookup
    // passes through that container.
    EXPECT_NE(Helper::seekNodeByPath(scrollCopy, "Panel_Item"), nullptr);
    Widget* listCopy = find<ListView>(root, "List_View")->clone();
    EXPECT_EQ(dynamic_cast<ListView*>(listCopy)->getItemCount(), 2u);
    // The copied row has to land where the original did, which shows that the copy keeps the item
    // margin and the row sizes.
    EXPECT_EQ(dynamic_cast<ListView*>(listCopy)->getItem(1)->getPosition(), Vec2(50, 10));
}

TEST_F(LayoutLoaderTest, PicturesAndTextsChangeAtRunTime) {
    Node* root = LayoutLoader::createNode("UIFile/Fixture.csb");
    ASSERT_NE(root, nullptr);
    auto* close = find<Button>(root, "Button_Close");
    close->loadTextureNormal("a.png", Widget::TextureResType::PLIST);
    // The button has no size of its own, so a new picture resizes it too: it goes from 8 by 8 to
    // the 10 by 20 of a.png.
    EXPECT_EQ(close->getContentSize(), Size(10, 20));
    EXPECT_EQ(close->getRendererNormal()->getSpriteFrame()->getName(), "a.png");
    auto* icon = find<ImageView>(root, "Img_Icon");
    icon->loadTexture("wide.png");
    EXPECT_EQ(icon->getContentSize(), Size(16, 8));
    // While the widget adapts to its picture, loading one decides the size. With that off, the
    // size set next holds and the picture is stretched to it: 32 over a texture width of 16 gives
    // a scale of 2.
    icon->ignoreContentAdaptWithSize(false);
    icon->setContentSize(Size(32, 16));
    EXPECT_FLOAT_EQ(icon->getVirtualRenderer()->getScaleX(), 2.0f);
    logs.clear();
    // A failed load must leave the current picture in place and log exactly one line.
    icon->loadTexture("missing.png");
    EXPECT_EQ(icon->getTextureName(), "wide.png");
    EXPECT_EQ(logs.size(), 1u);
}

// A screen about to open has its sheets and pictures decoded in the background; the build
// then finds them in the cache.
TEST_F(LayoutLoaderTest, PreloadDecodesTheSheetsAndPicturesAFileNames) {
    eng::TextureCache* textures = eng::TextureCache::getInstance();
    ASSERT_TRUE(LayoutLoader::preloadResources("UIFile/Fixture.csb"));
    // wide.png is named by an image view and by the text atlas but is queued once. The sheet's
    // picture counts although the layout names only the plist.
    EXPECT_EQ(textures->getPendingPreloadCount(), 3u) << "sheet.png, red.png, wide.png";
    // Decoding runs in the background, so the cache can be queried reliably only after this wait.
    textures->waitForPreloads(nullptr);
    eng::Texture2D* wide = textures->getTextureForKey("wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_NE(textures->getTextureForKey("sheet.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("red.png"), nullptr);
    Node* root = LayoutLoader::createNode("UIFile/Fixture.csb");
    ASSERT_NE(root, nullptr);
    // Getting the same pointer shows that the build used the preloaded texture and did not create
    // another.
    EXPECT_EQ(textures->getTextureForKey("wide.png"), wide);

    EXPECT_FALSE(LayoutLoader::preloadResources("UIFile/None.csb"));
    EXPECT_TRUE(logged("can't find file(UIFile/None.csb)"));
}
