/*
 * Runs scripts against a small live scene and checks both their effect on it and the exact error
 * text they leave. The fixture builds the scene anew for each test, with listeners and a scheduled
 * callback that feed plain counters, and takes the director down afterwards. Commands run to
 * completion inside the call, and game time moves as waits and drags step frames, so counters can
 * be compared as soon as a run returns. The screenshot test stands apart from the fixture and
 * reads pixels from a headless context.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/app/HeadlessContext.h"
#include "engine/app/ScriptRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Text.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A tiny demo screen: a button counting taps that end on it, a label showing the count, a
// hidden panel, a sprite with a named frame, and a clock of game time.
class DemoScene : public ::testing::Test {
protected:
    void SetUp() override {
        setLogQuiet(true);
        // The process id keeps test processes running side by side out of each other's folder;
        // whatever an earlier process with the same id left there is deleted first.
        folder = fs::temp_directory_path() / ("script-runner-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        UserDefault::setStorePath((folder / "settings.store").string());
        UserDefault::reset();

        Scene* scene = Scene::create();
        button = Node::create();
        button->setName("Button_Play");
        button->setTag(7);
        // The position is the lower-left corner of this plain node, so it spans x 100 to 200 and y
        // 100 to 150, with its centre at (150, 125). The points in the scripts below are chosen
        // from these numbers.
        button->setContentSize({100, 50});
        button->setPosition(100, 100);
        scene->addChild(button);
        listenForTaps();

        label = Label::create();
        label->setName("Label_Count");
        label->setString("0");
        scene->addChild(label);

        Node* panel = LayerColor::create(Color4B(0, 0, 0, 255), 50, 50);
        panel->setName("Panel_Hidden");
        panel->setVisible(false);
        panel->setOpacity(128);
        scene->addChild(panel);
        // This node's own visible flag is left alone. It counts as hidden just because its parent
        // is, which lets the tests check that visibility takes ancestors into account.
        Node* inner = Node::create();
        inner->setName("Child_Of_Hidden");
        panel->addChild(inner);

        Image pixels;
        // 2 x 2 pixels of 4 bytes each need 16 bytes; 255 everywhere gives opaque white.
        pixels.initWithRGBA(2, 2, std::vector<uint8_t>(16, 255));
        SpriteFrame* frame = SpriteFrame::create(Texture2D::createWithImage(pixels), Rect(0, 0, 2, 2));
        frame->setName("dot.png");
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setName("Sprite_Dot");
        scene->addChild(sprite);

        // The two spaces are deliberate: a quoted script argument has to match them exactly, and
        // the dump has to keep them.
        ui::Text* title = ui::Text::create("Hello  world", "", 20);
        title->setName("Text_Title");
        scene->addChild(title);

        // Sums the frame steps the scene receives, so a test can tell how much game time a script
        // used.
        scene->schedule([this](float dt) { clock += dt; }, "clock");
        Director::getInstance()->runWithScene(scene);
    }
    // The director goes first because its scene holds callbacks that write to this fixture. The
    // folder is deleted after the settings store has been pointed away from it.
    void TearDown() override {
        Director::reset();
        UserDefault::reset();
        UserDefault::setStorePath("");
        AutoreleasePool::getInstance().clear();
        fs::remove_all(folder);
        setLogQuiet(false);
    }

    // Claims a touch when it begins inside the button; an unclaimed touch brings no move or end
    // calls here. A tap is counted if the touch also ends inside, so pressing the button and
    // sliding off counts nothing. The local test is copied into the callbacks because they outlive
    // this method.
    void listenForTaps() {
        auto* l = EventListenerTouchOneByOne::create();
        auto inside = [this](Touch* t) { return button->getBoundingBox().containsPoint(t->getLocation()); };
        l->onTouchBegan = [inside](Touch* t, Event*) { return inside(t); };
        l->onTouchMoved = [this](Touch*, Event*) { ++moves; };
        l->onTouchEnded = [this, inside](Touch* t, Event*) {
            if (inside(t)) label->setString(std::to_string(++taps));
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);
    }

    fs::path folder;
    // Borrowed pointers into the scene tree. They are good until TearDown resets the director, and
    // SetUp assigns new ones.
    Node* button = nullptr;
    Label* label = nullptr;
    // SetUp does not zero the counters, so a test that calls it again by hand must clear them
    // itself.
    int taps = 0, moves = 0;
    float clock = 0;
};

TEST_F(DemoScene, TouchesReachNodesByNameAndByPoint) {
    ScriptRunner runner;
    // Traced through the listener: the tap by name lands on the centre and makes the count 1,
    // 199,149 is just inside and makes it 2, and 10,10 misses. The press is claimed, but its
    // release at 300,300 is outside, so the count stays 2. The drag starts outside, so it adds
    // neither moves nor a tap even though it ends on the button.
    EXPECT_TRUE(runner.run("tap Button_Play\n"
                           "expect text Label_Count 1\n"
                           "tap 199,149\n"           // the button's top-right corner
                           "tap 10,10\n"             // outside
                           "press Button_Play\n"
                           "move 300,300\n"
                           "release 300,300\n"       // ends off the button: no tap
                           "drag 300,300 Button_Play 0.25\n"  // began outside: not claimed
                           "expect text Label_Count 2\n"))
        << runner.getError();
    // The one move comes from the explicit move line; taps and the unclaimed drag add none.
    EXPECT_EQ(moves, 1);

    // Goes from the centre (150, 125) to (120, 110), both inside, so it ends as the third tap. At
    // 60 frames a second 0.25 s is 15 frames, hence 15 more moves.
    ASSERT_TRUE(runner.run("drag Button_Play 120,110 0.25\nexpect text Label_Count 3")) << runner.getError();
    EXPECT_EQ(moves, 1 + 15) << "one move per frame of the drag";
    EXPECT_NEAR(clock, 0.5f, 1e-4f) << "two drags of 0.25 s";
}

TEST_F(DemoScene, ExpectationsPassOrStopTheRunWithTheLineAndWhy) {
    // Stored as the integer 2, yet the script's 2.0 must match it: settings that look like numbers
    // are compared by value.
    UserDefault::getInstance()->setIntegerForKey("Demo_Key", 2);
    ScriptRunner runner;
    // Besides the plain passes, this covers how a line is split. Unquoted words are rejoined with
    // single spaces, so the logged text is found as "hello there", while quotes keep the double
    // space in the title. Expecting text with no value passes for a node that shows none.
    EXPECT_TRUE(runner.run("# a comment, then a blank line\n"
                           "\n"
                           "expect exists Button_Play\n"
                           "expect visible Sprite_Dot   # trailing comment\n"
                           "expect hidden Child_Of_Hidden\n"
                           "expect missing Nobody\n"
                           "expect text Label_Count \"0\"\n"
                           "expect text Text_Title \"Hello  world\"\n"
                           "expect text Button_Play\n"
                           "expect frame Sprite_Dot dot.png\n"
                           "expect setting Demo_Key 2.0\n"
                           "log hello   there\n"
                           "expect log hello there\n"))
        << runner.getError();

    const std::pair<const char*, const char*> failures[] = {
        {"wait 0\n\nexpect exists Nope", "script:3: expected node 'Nope' to exist, but there is no such node"},
        {"expect visible Child_Of_Hidden", "script:1: expected node 'Child_Of_Hidden' to be visible, but it is hidden"},
        {"expect hidden Button_Play", "script:1: expected node 'Button_Play' to be hidden, but it is visible"},
        {"expect missing Label_Count", "script:1: expected no node named 'Label_Count', but there is one"},
        {"expect text Label_Count 7", "script:1: expected node 'Label_Count' to have text '7', but it has '0'"},
        {"expect text Button_Play 7", "script:1: expected node 'Button_Play' to have text '7', but it shows no text"},
        {"expect frame Sprite_Dot ring.png", "script:1: expected node 'Sprite_Dot' to show frame 'ring.png', but it shows 'dot.png'"},
        {"expect frame Label_Count dot.png", "script:1: expected node 'Label_Count' to show frame 'dot.png', but it shows no named frame"},
        {"expect setting Demo_Key 3", "script:1: expected setting 'Demo_Key' to be '3', but it is '2'"},
        {"expect setting Other_Key 3", "script:1: expected setting 'Other_Key' to be '3', but it is not set"},
        {"expect log never said", "script:1: expected a log line containing 'never said'"},
        {"frobnicate", "script:1: unknown command 'frobnicate'"},
        {"tap", "script:1: usage: tap <name|x,y>"},
        {"tap Nobody", "script:1: no node named 'Nobody' in the running scene"},
        {"tap 10,abc", "script:1: '10,abc' is not a design point x,y (two numbers) nor a node name"},
        {"wait soon", "script:1: 'soon' is not a number of seconds"},
        {"wait 1e8", "script:1: wait of 1e8 s is longer than the limit of 3600 s of game time"},
        {"drag 1,1 5,5 3601", "script:1: drag of 3601 s is longer than the limit of 3600 s of game time"},
        {"log \"open", "script:1: unterminated quote"},
    };
    // One runner serves all the scripts, so each run must number its lines from 1 again and
    // replace the previous error.
    for (const auto& [script, message] : failures) {
        EXPECT_FALSE(runner.run(script)) << script;
        EXPECT_EQ(runner.getError(), message);
    }

    // Nothing after the failing line runs.
    EXPECT_FALSE(runner.run("expect exists Nope\ntap Button_Play"));
    EXPECT_EQ(taps, 0);
}

TEST_F(DemoScene, WaitStepsWholeFramesOfGameTime) {
    ScriptRunner runner;
    // The frame counter is compared as a difference, so frames drawn before the script do not
    // matter.
    unsigned frames = Director::getInstance()->getTotalFrames();
    ASSERT_TRUE(runner.run("wait 0.5\nwait 1.25"));
    // At 60 frames a second, 0.5 s is 30 frames and 1.25 s is 75. The clock check below has a
    // tolerance because it adds up 105 rounded float steps.
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - frames, 30u + 75u);
    EXPECT_NEAR(clock, 1.75f, 1e-4f);
}

TEST_F(DemoScene, RepeatRunsItsLinesInTurnAndStopsAtTheFirstFailure) {
    ScriptRunner runner;
    // Each quoted argument is a full script line. Three rounds of one tap and half a second give 3
    // taps and 1.5 s.
    ASSERT_TRUE(runner.run("repeat 3 \"tap Button_Play\" \"wait 0.5\"\nexpect text Label_Count 3")) << runner.getError();
    EXPECT_NEAR(clock, 1.5f, 1e-4f);

    EXPECT_FALSE(runner.run("\nrepeat 4 \"tap Button_Play\" \"expect text Label_Count 4\""));
    EXPECT_EQ(runner.getError(), "script:2: round 2 of 4, 'expect text Label_Count 4': expected node 'Label_Count' to "
                                 "have text '4', but it has '5'");
    EXPECT_EQ(taps, 5) << "nothing runs after the failing line";
    // A count of zero, a fraction, too many rounds and no lines to repeat are all refused before a
    // first round: the tap total must still be 5 afterwards.
    for (const char* bad : {"repeat 0 \"tap Button_Play\"", "repeat 2.5 \"tap Button_Play\"", "repeat 20000 \"back\"",
                            "repeat 2"})
        EXPECT_FALSE(runner.run(bad)) << bad;
    EXPECT_EQ(taps, 5);
}

TEST_F(DemoScene, BackAndTiltReachTheirListeners) {
    // Collects events in order of arrival. The listeners hold a reference to this local, so events
    // may be sent only while the test body runs.
    std::vector<std::string> heard;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode code, Event*) { heard.push_back(code == KeyCode::KEY_ESCAPE ? "back" : "?"); };
    events->addEventListenerWithSceneGraphPriority(keys, button);
    events->addEventListenerWithSceneGraphPriority(EventListenerAcceleration::create([&](Acceleration* a, Event*) {
        heard.push_back("tilt " + std::to_string(a->x) + " " + std::to_string(a->y));
    }), button);
    Accelerometer::getInstance()->setAccelerometerEnabled(true);

    ScriptRunner runner;
    // 0.017 s is just over one frame (1/60 s is about 0.0167), so a frame runs after the tilt
    // before the list is read. Both tilt values are exact in binary, so their six-decimal text can
    // be compared whole.
    ASSERT_TRUE(runner.run("back\ntilt 0.5 -0.25\nwait 0.017")) << runner.getError();
    EXPECT_EQ(heard, (std::vector<std::string>{"back", "tilt 0.500000 -0.250000"}));
}

TEST_F(DemoScene, DumpWritesTheTreeAsJson) {
    ScriptRunner runner;
    // Relative output paths are taken from this folder. The "out" folder inside it is not made by
    // the test, so the dump has to create it.
    runner.setOutputFolder(folder.string());
    ASSERT_TRUE(runner.run("tap Button_Play\ndump out/tree.json")) << runner.getError();

    std::string text = FileUtils::getInstance()->getStringFromFile((folder / "out/tree.json").string());
    rapidjson::Document doc;
    // Fatal on failure, because the lookups below need a parsed document with the expected
    // members.
    ASSERT_FALSE(doc.Parse(text.c_str()).HasParseError()) << text;
    EXPECT_STREQ(doc["type"].GetString(), "Scene");
    const auto& children = doc["children"].GetArray();
    // The scene's direct children come in the order SetUp added them: button, label, panel,
    // sprite, title. The panel's child is nested under the panel and not counted here.
    ASSERT_EQ(children.Size(), 5u);
    const auto& b = children[0];
    EXPECT_STREQ(b["type"].GetString(), "Node");
    EXPECT_STREQ(b["name"].GetString(), "Button_Play");
    EXPECT_EQ(b["tag"].GetInt(), 7);
    EXPECT_EQ(b["position"][0].GetDouble(), 100.0);
    EXPECT_EQ(b["position"][1].GetDouble(), 100.0);
    EXPECT_TRUE(b["visible"].GetBool());
    EXPECT_FALSE(b.HasMember("text"));
    // Where a tap on it lands, its size; only widgets say whether they take touches.
    EXPECT_EQ(b["world"][0].GetDouble(), 150.0);
    // The world point is the centre, not the position: 100 + 100/2 = 150 and 100 + 50/2 = 125.
    EXPECT_EQ(b["world"][1].GetDouble(), 125.0);
    EXPECT_EQ(b["size"][0].GetDouble(), 100.0);
    EXPECT_FALSE(b.HasMember("touch"));
    ASSERT_TRUE(children[4].HasMember("touch"));
    EXPECT_FALSE(children[4]["touch"].GetBool());
    EXPECT_STREQ(children[1]["type"].GetString(), "Label");
    // Reads 1 since the tap earlier in the same script has already been handled when the dump is
    // taken.
    EXPECT_STREQ(children[1]["text"].GetString(), "1");
    EXPECT_STREQ(children[2]["type"].GetString(), "LayerColor");
    // The opacity is reported as 128 next to the false flag, so a hidden node is still dumped in
    // full, children included.
    EXPECT_FALSE(children[2]["visible"].GetBool());
    EXPECT_EQ(children[2]["opacity"].GetInt(), 128);
    EXPECT_STREQ(children[2]["children"][0]["name"].GetString(), "Child_Of_Hidden");
    EXPECT_STREQ(children[3]["frame"].GetString(), "dot.png");
    EXPECT_STREQ(children[4]["type"].GetString(), "ui::Text");
    EXPECT_STREQ(children[4]["text"].GetString(), "Hello  world");
}

// A program on the other end of a pipe gets one answer per line, and the run goes on
// after a failure.
TEST_F(DemoScene, StreamAnswersEveryLineAndDumpsOneLineOfJson) {
    ScriptRunner runner;
    std::istringstream in("tap Button_Play\nexpect text Label_Count 9\ndump -\nexpect text Label_Count 1\n");
    std::ostringstream out;
    // Dump output and answers share one stream, which fixes their order: the JSON line first, then
    // the ok for the dump command.
    runner.setStandardOutput(&out);
    // False because one line failed, although the lines after it were still run.
    EXPECT_FALSE(runner.runStream(in, out));
    std::istringstream lines(out.str());
    std::vector<std::string> answers;
    for (std::string line; std::getline(lines, line);) answers.push_back(line);
    // Four commands give five lines, as the dump adds its JSON to its ok. Fatal on a mismatch,
    // since the checks below index the list.
    ASSERT_EQ(answers.size(), 5u) << out.str();
    EXPECT_EQ(answers[0], "ok");
    EXPECT_EQ(answers[1], "script:2: expected node 'Label_Count' to have text '9', but it has '1'");
    rapidjson::Document doc;
    EXPECT_FALSE(doc.Parse(answers[2].c_str()).HasParseError()) << answers[2];
    EXPECT_EQ(answers[3], "ok");
    EXPECT_EQ(answers[4], "ok");
}

TEST_F(DemoScene, RegisteredCommandsRunLikeBuiltIns) {
    ScriptRunner runner;
    runner.registerCommand("score", [&](ScriptRunner&, const ScriptRunner::Line& line, std::string& error) {
        // The first argument is the command word itself, so one value makes two. On false, the
        // runner puts the script name and line number before the error text.
        if (line.args.size() != 2) {
            error = "usage: score <n>";
            return false;
        }
        label->setString(line.args[1]);
        return true;
    });
    EXPECT_TRUE(runner.run("score 42\nexpect text Label_Count 42")) << runner.getError();
    EXPECT_FALSE(runner.run("score"));
    EXPECT_EQ(runner.getError(), "script:1: usage: score <n>");
}

// The quit dialog's Exit ends the game through the director: what follows is not played.
TEST_F(DemoScene, TheGameEndingItselfEndsTheRun) {
    struct Case {
        const char* name;
        const char* script;
    } cases[] = {
        {"a line", "tap Button_Play\nquit\nwait 1\ntap Button_Play\nexpect text Label_Count 9"},
        {"inside repeat", "repeat 3 \"tap Button_Play\" quit \"wait 1\"\ntap Button_Play"},
        {"standard input", "tap Button_Play\nquit\ntap Button_Play\nwait 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is torn down and rebuilt by hand because the previous case ended the
        // director. The calls stay paired: the framework's own SetUp precedes the first round, and
        // its TearDown follows the last.
        TearDown();
        SetUp();
        taps = 0;
        clock = 0;
        ScriptRunner runner;
        runner.registerCommand("quit", [](ScriptRunner&, const ScriptRunner::Line&, std::string&) {
            Director::getInstance()->end();
            return true;
        });
        // The case name picks the route, so renaming that table entry would silently send it
        // through run instead.
        if (std::string(c.name) == "standard input") {
            std::istringstream in(c.script);
            std::ostringstream out;
            EXPECT_TRUE(runner.runStream(in, out));
            // One ok for the tap and one for the quit; the lines after the end get no answer.
            // Ending the game is no failure, so the call returns true.
            EXPECT_EQ(out.str(), "ok\nok\n");
        } else {
            EXPECT_TRUE(runner.run(c.script)) << runner.getError();
        }
        // Also holds for the repeat case: round 1 taps once and quits, and neither the other
        // rounds nor the following line may tap again.
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(clock, 0.0f) << "no frame after the end";
    }
}

TEST(ScriptRunnerScreenshot, WritesTheDrawnFrame) {
    // Design size and pixel size are equal, so scene units are pixels: the 32-wide layer below
    // covers the left half of the 64-wide picture.
    HeadlessContext ctx({64, 96}, {64, 96});
    ASSERT_TRUE(ctx.ok());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 32, 96));
    Director::getInstance()->runWithScene(scene);
    // The folder is not created here; the screenshot command must do that.
    fs::path file = fs::temp_directory_path() / ("script-shot-" + std::to_string(::getpid())) / "a.png";

    ScriptRunner runner;
    runner.setOutputFolder(file.parent_path().string());
    ASSERT_TRUE(runner.run("screenshot a.png")) << runner.getError();
    Image shot;
    ASSERT_TRUE(shot.initWithFile(file.string()));
    EXPECT_EQ(shot.width(), 64);
    // Pixels are packed with red in the top byte and alpha in the lowest. x = 8 lies in the red
    // half. x = 56 lies outside it, and there the mask drops alpha so that just the colour must be
    // black.
    EXPECT_EQ(shot.pixelAt(8, 50), 0xff0000ffu);
    EXPECT_EQ(shot.pixelAt(56, 50) & 0xffffff00u, 0u);
    fs::remove_all(file.parent_path());
}

}  // namespace
