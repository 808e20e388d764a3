/*
 * Writes small JSON layouts to disk, loads them through a recording screen and checks the
 * resulting node tree: search order, sizing, touch wiring and text replacement. The screen serves
 * as the owner that loads the layout, as the parent of the loaded node and as the receiver of
 * touches, so the touch test can read back what was delivered. It is built on first use and put in
 * a running scene, which the dispatcher needs to find the widgets.
 */
#include <fstream>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/BaseNode.h"
#include "game/GameFixture.h"

namespace {
struct TouchRecord {
    std::string name;
    BaseLayer::TouchType type;
};

// Keeps the touches in arrival order, so a test can check both how many were delivered and their
// sequence.
class RecordingLayer : public BaseLayer {
public:
    static RecordingLayer* create() { return eng::createRef<RecordingLayer>(nullptr); }
    void onTouchEvent(eng::Ref*, const std::string& name, TouchType type) override { touches.push_back({name, type}); }
    std::vector<TouchRecord> touches;
};

class LayoutNodes : public GameFixture {
protected:
    std::string writeLayout(const std::string& json) {
        std::string path = dataPath("layout.json");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. A second call in the same test overwrites the first layout.
        std::ofstream(path) << json;
        return path;
    }
    // The scene owns the layer and screen_ only points at it. Later calls return the same layer,
    // so touches from several loads would gather in one list.
    RecordingLayer* screen() {
        if (!screen_) {
            screen_ = RecordingLayer::create();
            auto* scene = eng::Scene::create();
            scene->addChild(screen_);
            eng::Director::getInstance()->runWithScene(scene);
        }
        return screen_;
    }
    // Returns null when the layout can't be loaded and then adds nothing, so callers assert the
    // result before using it.
    BaseNode* load(const std::string& json) {
        BaseNode* node = screen()->LoadUIFile(writeLayout(json));
        if (node) screen()->addChild(node);
        return node;
    }
    // Begins and ends the same touch id at one point, so a wired widget reports two events for one
    // tap.
    void tapAt(eng::Vec2 p) {
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, p);
        d->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, p);
    }
    RecordingLayer* screen_ = nullptr;
};

// "Target" sits deep in the first subtree and shallow in the second one.
const char* kTwoTargets = R"({"type":"Node","name":"Root","children":[
  {"type":"Node","name":"First","children":[
    {"type":"Node","name":"Middle","children":[{"type":"Node","name":"Target","tag":1}]}]},
  {"type":"Node","name":"Target","tag":2}]})";
}  // namespace

// The search finishes the first subtree before it looks at the second, so the Target three levels
// down (tag 1) wins over the one directly under the root (tag 2).
TEST_F(LayoutNodes, FindWithByNameIsPreOrderNotShallowestFirst) {
    BaseNode* node = load(kTwoTargets);
    ASSERT_NE(node, nullptr);
    eng::Node* found = node->findWithByName("Target");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getTag(), 1);
    EXPECT_EQ(node->findWithByName("Nothing"), nullptr);
}

TEST_F(LayoutNodes, SearchStartsBelowTheGivenNode) {
    BaseNode* node = load(kTwoTargets);
    ASSERT_NE(node, nullptr);
    eng::Node* first = node->findWithByName("First");
    std::vector<eng::Node*> out;
    // The start node has the searched name itself, yet the result is empty because only its
    // descendants are compared.
    BaseNode::searchAllChidren(out, first, "First");
    EXPECT_TRUE(out.empty());
    // A null name matches every descendant, and the output keeps pre-order: Middle before the
    // Target inside it.
    BaseNode::searchAllChidren(out, first, nullptr);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->getName(), "Middle");
    EXPECT_EQ(out[1]->getName(), "Target");
}

TEST_F(LayoutNodes, RootIsSizedToTheVisibleScreenAndPercentsFollow) {
    // The 100 by 100 in the file gives way to the visible size, and the child's percentages are
    // taken from that new size. With 640 by 960 visible, Half would sit at x = 320 and be 240
    // high.
    BaseNode* node = load(R"({"type":"Node","name":"Root","size":[100,100],"children":[
      {"type":"Node","name":"Half","positionPercent":[0.5,0.5],"sizePercent":[0.5,0.25]}]})");
    ASSERT_NE(node, nullptr);
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(node->getRootNode()->getContentSize(), visible);
    EXPECT_EQ(node->getContentSize(), visible);
    eng::Node* half = node->findWithByName("Half");
    EXPECT_FLOAT_EQ(half->getPositionX(), visible.width * 0.5f);
    EXPECT_FLOAT_EQ(half->getContentSize().height, visible.height * 0.25f);
}

TEST_F(LayoutNodes, MissingFileGivesNullAndTheLogLine) {
    EXPECT_EQ(BaseNode::create("UIFile/Nope.csb"), nullptr);
    EXPECT_TRUE(logged("can't find file(UIFile/Nope.csb)"));
}

TEST_F(LayoutNodes, TouchesReachTheOwnerWithTheWidgetName) {
    BaseNode* node = load(R"({"type":"Node","name":"Root","children":[
      {"type":"Panel","name":"Panel_Live","position":[0,0],"size":[200,200],"touchEnabled":true},
      {"type":"Panel","name":"Panel_Later","position":[300,0],"size":[200,200],"touchEnabled":false}]})");
    ASSERT_NE(node, nullptr);
    // Enabled after loading: not wired, so nothing reaches the owner.
    node->findWithByName<eng::ui::Widget>("Panel_Later")->setTouchEnabled(true);
    tapAt({100, 100});
    tapAt({400, 100});
    // Both events come from the first tap; the tap aimed at Panel_Later adds none.
    ASSERT_EQ(screen()->touches.size(), 2u);
    EXPECT_EQ(screen()->touches[0].name, "Panel_Live");
    EXPECT_EQ(screen()->touches[0].type, BaseLayer::TouchType::BEGAN);
    EXPECT_EQ(screen()->touches[1].type, BaseLayer::TouchType::ENDED);
}

TEST_F(LayoutNodes, ResetLanguageSetsTextByWidgetKind) {
    std::string table = dataPath("texts.json");
    std::ofstream(table) << R"([["key","text"],["@","Hello"]])";
    // The table must be in place before the layout loads, because loading is what replaces the
    // text of nodes whose name is a key.
    ASSERT_TRUE(LocaLanguage::getInstance()->LoadLocaText(table));
    BaseNode* node = load(R"({"type":"Node","name":"Root","children":[
      {"type":"Text","name":"@","text":"before"},
      {"type":"TextField","name":"@","placeholder":"before"},
      {"type":"Button","name":"@","size":[80,80],"text":"before"},
      {"type":"TextBMFont","name":"@","font":"font/fnt_mirabel1.fnt","text":"before"},
      {"type":"Panel","name":"@","size":[10,10]}]})");
    ASSERT_NE(node, nullptr);
    std::vector<eng::Node*> marked;
    BaseNode::searchAllChidren(marked, node, "@");
    // The panel is found under the same name but has no text to set; it is here to show that such
    // a node gets through loading.
    ASSERT_EQ(marked.size(), 5u);
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(marked[0])->getString(), "Hello");
    // A text field gets the translation as its placeholder, not as its typed content.
    EXPECT_EQ(dynamic_cast<eng::ui::TextField*>(marked[1])->getPlaceHolder(), "Hello");
    EXPECT_EQ(dynamic_cast<eng::ui::Button*>(marked[2])->getTitleText(), "Hello");
    EXPECT_EQ(dynamic_cast<eng::ui::TextBMFont*>(marked[3])->getString(), "Hello");
}

// With no entry for the key, the key itself replaces the text from the layout, so "before" must
// not survive.
TEST_F(LayoutNodes, ResetLanguageWithoutAnEntryShowsTheMark) {
    BaseNode* node = load(R"({"type":"Node","name":"Root","children":[{"type":"Text","name":"@","text":"before"}]})");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->findWithByName<eng::ui::Text>("@")->getString(), "@");
}
