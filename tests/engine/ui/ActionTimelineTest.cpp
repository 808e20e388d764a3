/*
 * Plays a small keyframed layout and checks node state and callbacks at chosen frames. The same
 * file is loaded twice, once as a node tree and once as a timeline, and the two meet only when the
 * timeline runs on a holder above the tree. Both callbacks append to one list, so the tests see
 * frame events and end-of-pass calls in the order they fired. Time moves only through step, and
 * one step moves a playing timeline by one frame here.
 */
#include "UiFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutLoader.h"

using namespace eng;
using namespace eng::ui;

namespace {

// The arm is laid out at (5, 5) but its first key is (0, 0), so a test can tell the loaded state
// from the played one. Track paths start below the root. Event "clock" at 20 lies inside "open"
// and "shut" at 45 inside "close".
const char* kTool = R"({
  "type": "Node", "name": "Animate_dj_tool", "spriteSheets": ["sheet.plist"],
  "children": [
    {"type": "Node", "name": "arm", "position": [5, 5], "children": [
      {"type": "Sprite", "name": "hand", "image": {"frame": "a.png"}}]},
    {"type": "Sprite", "name": "lid", "image": {"file": "red.png"}}],
  "timeline": {
    "duration": 60,
    "animations": [{"name": "open", "start": 0, "end": 30}, {"name": "close", "start": 31, "end": 60}],
    "events": [{"frame": 20, "name": "clock"}, {"frame": 45, "name": "shut"}],
    "tracks": [
      {"node": "arm", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [30, 60]}]},
      {"node": "arm", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 10, "value": 255}]},
      {"node": "arm/hand", "property": "frame", "keys": [{"frame": 0, "value": "a.png"}, {"frame": 15, "value": "b.png"}]},
      {"node": "lid", "property": "visible", "keys": [{"frame": 0, "value": false}, {"frame": 1, "value": true}]}]}})";

class ActionTimelineTest : public UiTest {
protected:
    // The file has to exist before either loader call, and the callbacks are set before the action
    // runs so that no early call is missed. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        UiTest::SetUp();
        writeText("UIFile/Animation/tool.csb", kTool);
        root = LayoutLoader::createNode("UIFile/Animation/tool.csb");
        ASSERT_NE(root, nullptr);
        // Run on a holder, as an owner that wraps the loaded tree does.
        holder = Node::create();
        holder->setName("A_dj_tool");
        holder->addChild(root);
        scene->addChild(holder);
        timeline = LayoutLoader::createTimeline("UIFile/Animation/tool.csb");
        ASSERT_NE(timeline, nullptr);
        // The frame is read when the callback fires, so the entry records where the timeline stood
        // at that moment.
        timeline->setLastFrameCallFunc([this] { events.push_back("last@" + std::to_string(timeline->getCurrentFrame())); });
        timeline->setFrameEventCallFunc([this](const std::string& e) { events.push_back(e); });
        holder->runAction(timeline);
    }

    // Paths are relative to the loaded root, not to the holder, so "arm" is enough.
    Node* node(const std::string& path) { return Helper::seekNodeByPath(root, path); }

    Node* root = nullptr;
    Node* holder = nullptr;
    ActionTimeline* timeline = nullptr;
    std::vector<std::string> events;
};

}  // namespace

// Until something is played, a running timeline must write nothing to the nodes, not even the
// values of frame 0.
TEST_F(ActionTimelineTest, RunningAloneLeavesTheLayoutAsLoaded) {
    step(10);
    EXPECT_EQ(node("arm")->getPosition(), Vec2(5, 5));
    EXPECT_TRUE(node("lid")->isVisible());
    EXPECT_TRUE(events.empty());
}

TEST_F(ActionTimelineTest, PlaysTracksOnTheLoadedNodes) {
    timeline->play("open", false);
    // Starting to play applies the start frame at once, before any step.
    EXPECT_EQ(node("arm")->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(node("lid")->isVisible());
    step(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    // Frame 5 of the 30 between the keys gives a sixth of (30, 60).
    EXPECT_EQ(node("arm")->getPosition(), Vec2(5, 10));
    // Halfway from 0 to 255 is 127.5, which ends up as 128.
    EXPECT_EQ(node("arm")->getOpacity(), 128);
    EXPECT_TRUE(node("lid")->isVisible());
    // Picture names cannot be blended, so the key at 0 holds until the one at 15 is reached.
    EXPECT_EQ(static_cast<Sprite*>(node("arm/hand"))->getSpriteFrame()->getName(), "a.png");
    step(10);
    EXPECT_EQ(static_cast<Sprite*>(node("arm/hand"))->getSpriteFrame()->getName(), "b.png");
    step(15);
    EXPECT_EQ(node("arm")->getPosition(), Vec2(30, 60));
    EXPECT_EQ(events, (std::vector<std::string>{"clock", "last@30"}));
    step(30);
    // A pass that does not loop ends at frame 30, so further steps add neither events nor
    // last-frame calls.
    EXPECT_EQ(events.size(), 2u);

    // Back to the start, held there.
    timeline->gotoFrameAndPause(0);
    EXPECT_EQ(node("arm")->getPosition(), Vec2(0, 0));
    step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
}

TEST_F(ActionTimelineTest, ToolAnimationFromAStartToAnEndFrameLooping) {
    // Frames 31 to 60 are 30 frames counting both ends, so each step(30) fires the event at 45 and
    // the last-frame call once.
    timeline->gotoFrameAndPlay(31, 60, true);
    step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"shut", "last@60"}));
    step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"shut", "last@60", "shut", "last@60"}));
}

TEST_F(ActionTimelineTest, LastFrameCallbackMayPlayAgainAndStopsWithTheNode) {
    int passes = 0;
    // This replaces the recording callback from SetUp. It calls play from inside the end-of-pass
    // call, and that new pass has to survive the end of the old one.
    timeline->setLastFrameCallFunc([&] {
        if (++passes == 1) timeline->play("close", false);
    });
    timeline->play("open", false);
    step(30);
    // The restart leaves the timeline on the first frame of "close". From 31 it takes 29 more
    // steps to reach 60 and the second call.
    EXPECT_EQ(timeline->getCurrentFrame(), 31);
    step(29);
    EXPECT_EQ(passes, 2);

    timeline->play("open", true);
    holder->removeFromParent();
    // Sixty steps would cover two passes of the looping "open", so an unchanged count shows that
    // the timeline stopped with its removed holder.
    step(60);
    EXPECT_EQ(passes, 2);
}

TEST_F(ActionTimelineTest, UnknownAnimationsAndMissingFilesAreLogged) {
    logs.clear();
    timeline->play("dance", false);
    EXPECT_EQ(logs, (std::vector<std::string>{"timeline: no animation \"dance\""}));
    EXPECT_FALSE(timeline->isPlaying());
    logs.clear();
    EXPECT_EQ(LayoutLoader::createTimeline("UIFile/None.csb"), nullptr);
    EXPECT_EQ(logs, (std::vector<std::string>{"can't find file(UIFile/None.csb)"}));
    // A file without a timeline section is not an error: it yields an empty timeline with duration
    // 0, unlike a missing file, which yields null.
    writeText("UIFile/Plain.csb", R"({"type": "Node"})");
    ActionTimeline* empty = LayoutLoader::createTimeline("UIFile/Plain.csb");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDuration(), 0);
}
