#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/InputRecorder.h"
#include "engine/app/ScriptRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Every piece of input the engine is given, with the frame it came in: what a replay must
// give it again.
struct InputLog : InputObserver {
    std::vector<std::string> lines;
    void note(const std::string& what) {
        lines.push_back(std::to_string(Director::getInstance()->getTotalFrames()) + " " + what);
    }
    void touchCameIn(EventTouch::Phase phase, int id, const Vec2& p) override {
        std::ostringstream s;
        s << "touch " << int(phase) << " " << id << " " << p.x << "," << p.y;
        note(s.str());
    }
    void keyCameIn(KeyCode code, bool pressed) override {
        note("key " + std::to_string(int(code)) + (pressed ? " down" : " up"));
    }
    void tiltCameIn(double x, double y, double z) override {
        std::ostringstream s;
        s.precision(17);
        s << "tilt " << x << " " << y << " " << z;
        note(s.str());
    }
};

class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        setLogQuiet(true);
        folder = fs::temp_directory_path() / ("input-recorder-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Director::getInstance()->runWithScene(Scene::create());
    }
    void TearDown() override {
        Director::reset();
        AutoreleasePool::getInstance().clear();
        fs::remove_all(folder);
        setLogQuiet(false);
    }
    EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Input as it reached the engine while the script ran, frames counted from the start.
    std::vector<std::string> heardWhileRunning(const std::string& script, InputObserver* also = nullptr) {
        Director::reset();
        Director::getInstance()->runWithScene(Scene::create());
        InputLog log;
        struct Both : InputObserver {
            InputObserver *a, *b;
            void touchCameIn(EventTouch::Phase p, int id, const Vec2& v) override {
                a->touchCameIn(p, id, v);
                if (b) b->touchCameIn(p, id, v);
            }
            void keyCameIn(KeyCode c, bool d) override {
                a->keyCameIn(c, d);
                if (b) b->keyCameIn(c, d);
            }
            void tiltCameIn(double x, double y, double z) override {
                a->tiltCameIn(x, y, z);
                if (b) b->tiltCameIn(x, y, z);
            }
        } both;
        both.a = &log;
        both.b = also;
        events()->setInputObserver(&both);
        ScriptRunner runner;
        EXPECT_TRUE(runner.run(script)) << runner.getError();
        events()->setInputObserver(nullptr);
        log.note("end");
        return log.lines;
    }

    fs::path folder;
};

}  // namespace

// A run's input comes back as script lines at the frames it came in; played back, the file
// gives the engine the very same input at the very same frames.
TEST_F(Recording, WritesInputAtItsFramesAndReplaysIt) {
    const std::string played =
        "press 10.5,20.25\n"
        "wait 0.05\n"
        "move 33.3333,40\n"
        "release 33.3333,40\n"
        "back\n"
        "tilt 0.1 -0.25\n"
        "drag 1,1 5,5 0.05\n"
        "monkey 9 25\n"
        "tap 2,2\n"
        "wait 0.1\n";
    const fs::path file = folder / "rec.script";
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(file.string(), error)) << error;
    recorder.writeHeader({"made by a test"}, "--seed 9");
    events()->setInputObserver(nullptr);
    const std::vector<std::string> original = heardWhileRunning(played, &recorder);
    // A second finger and keys the game does not hear stay out of the file; back is written
    // once, when released.
    events()->setInputObserver(&recorder);
    events()->dispatchTouch(EventTouch::Phase::BEGAN, 1, {5, 5});
    events()->dispatchTouch(EventTouch::Phase::ENDED, 1, {5, 5});
    events()->dispatchKey(KeyCode::KEY_SPACE, true);
    events()->setInputObserver(nullptr);
    recorder.finish();

    const std::string text = read(file);
    EXPECT_EQ(text.rfind("# made by a test\n# options: --seed 9\npress 10.5,20.25\nwait 0.050000\n"
                         "move 33.3333015,40\nrelease 33.3333015,40\nback\ntilt 0.10000000000000001 -0.25 0\n"
                         "press 1,1\nwait 0.016667\nmove 2.33333349,2.33333349\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("only the first finger is recorded"), text.rfind("only the first finger is recorded"));
    EXPECT_NE(text.find("only the first finger is recorded"), std::string::npos);
    EXPECT_NE(text.find("\nrelease 2,2\nwait 0.100000\n# touches of a second finger"), std::string::npos)
        << "the wait to the frame the run ended on";

    const std::vector<std::string> replayed = heardWhileRunning(text);
    EXPECT_EQ(replayed.size(), original.size());
    EXPECT_EQ(replayed, original);
}

// Waits step exactly the frames they stand for, and an hour at most each.
TEST_F(Recording, WaitLinesStepTheirFrames) {
    for (unsigned frames : {1u, 2u, 59u, 61u, 1234u}) {
        ScriptRunner runner;
        const unsigned before = Director::getInstance()->getTotalFrames();
        for (const std::string& line : InputRecorder::waitLines(frames)) ASSERT_TRUE(runner.run(line)) << line;
        EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, frames);
    }
    EXPECT_EQ(InputRecorder::waitLines(216001), (std::vector<std::string>{"wait 3600.000000", "wait 0.016667"}));
    EXPECT_TRUE(InputRecorder::waitLines(0).empty());
}

// The monkey is its seed: the same seed gives the same input, frame for frame, and each
// event is followed by a frame at least.
TEST_F(Recording, MonkeyRepeatsItsSeedAndChecksItsArguments) {
    const unsigned before = Director::getInstance()->getTotalFrames();
    const std::vector<std::string> first = heardWhileRunning("monkey 42 60");
    EXPECT_GE(Director::getInstance()->getTotalFrames() - before, 60u);
    EXPECT_EQ(heardWhileRunning("monkey 42 60"), first);
    EXPECT_NE(heardWhileRunning("monkey 43 60"), first);

    const std::pair<const char*, const char*> bad[] = {
        {"monkey 1", "script:1: usage: monkey <seed> <events>"},
        {"monkey -1 5", "script:1: '-1' is not a seed (a whole number of 0 or more)"},
        {"monkey 1 many", "script:1: 'many' is not a number of events (0 to 1000000)"},
        {"monkey 1 1000001", "script:1: '1000001' is not a number of events (0 to 1000000)"},
    };
    ScriptRunner runner;
    for (const auto& [line, message] : bad) {
        EXPECT_FALSE(runner.run(line)) << line;
        EXPECT_EQ(runner.getError(), message);
    }
}

// A file that cannot be made is said, and nothing is written anywhere.
TEST_F(Recording, UnwritableFileIsSaid) {
    InputRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.open((folder / "no-such-folder" / "rec.script").string(), error));
    EXPECT_NE(error.find("can't write"), std::string::npos) << error;
    EXPECT_FALSE(recorder.isOpen());
}

// Without input for a while the file still follows the frames, once a second: a run that
// crashes leaves a file that plays up to about its last second.
TEST_F(Recording, IdleFramesReachTheFileOnceASecond) {
    const fs::path file = folder / "idle.script";
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(file.string(), error)) << error;
    recorder.keepUpWith(Director::getInstance()->getScheduler());
    ScriptRunner runner;
    ASSERT_TRUE(runner.run("wait 2.5"));
    EXPECT_EQ(read(file), "wait 1.000000\nwait 1.000000\n") << "not closed yet";
    recorder.finish();
    ASSERT_TRUE(runner.run("wait 2"));
    EXPECT_EQ(read(file), "wait 1.000000\nwait 1.000000\nwait 0.500000\n");
}
