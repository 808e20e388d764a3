/*
 * Checks that a screen capture is written by a worker and answered on the main thread. Each test
 * passes captureScreen a callback that fills a local Answer, and finish() then steps the frame
 * loop and waits for the worker until that callback has run. The fixture gives every test a fresh
 * writable folder and a one-colour scene, so the saved pixels are known in advance. The tests
 * cover success, a missing folder, and failures injected into single file calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

#include "engine/app/HeadlessContext.h"
#include "engine/app/ScreenCapture.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// calls is a count, not a flag, so a callback that ran twice would fail the tests too.
struct Answer {
    int calls = 0;
    bool ok = false;
    std::string path;
    std::thread::id thread;
};

// The callback keeps a reference, so the Answer must outlive the capture; the tests call finish()
// before theirs leaves scope.
CaptureCallback recordInto(Answer& a) {
    return [&a](bool ok, const std::string& path) {
        ++a.calls, a.ok = ok, a.path = path, a.thread = std::this_thread::get_id();
    };
}

class CaptureTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("mirabel_capture_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 128, 255, 255)));
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        FileUtils::reset();
        std::filesystem::remove_all(dir_);
    }
    // Steps until the posted answers have run; the worker is waited for, never slept on.
    void finish(Answer& a) {
        // The first step draws the frame to capture, and the second delivers the answer.
        ctx_.step();
        ctx_.app().waitForCaptures();
        EXPECT_EQ(a.calls, 0) << "answers wait for the main thread's next frame";
        ctx_.step();
    }

    HeadlessContext ctx_{{160, 240}, {320, 480}};
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(CaptureTest, RelativeNameIsWrittenIntoTheWritableFolderAndAnsweredOnTheMainThread) {
    Answer a;
    captureScreen(recordInto(a), "GamePic_0.png");
    finish(a);
    ASSERT_EQ(a.calls, 1);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.path, (dir_ / "GamePic_0.png").string());
    EXPECT_EQ(a.thread, std::this_thread::get_id());

    Image saved;
    ASSERT_TRUE(saved.initWithFile(a.path));
    EXPECT_EQ(saved.width(), 160);
    EXPECT_EQ(saved.height(), 240);
    // The centre pixel holds the layer's (0, 128, 255, 255) as 0xRRGGBBAA: 128 is 0x80.
    EXPECT_EQ(saved.pixelAt(80, 120), 0x0080ffffu);
}

TEST_F(CaptureTest, UnwritablePathAnswersFalse) {
    Answer a;
    captureScreen(recordInto(a), "no-such-folder/GamePic_1.png");
    finish(a);
    ASSERT_EQ(a.calls, 1);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.path, (dir_ / "no-such-folder/GamePic_1.png").string());
    EXPECT_FALSE(std::filesystem::exists(a.path));
}

// A photo replaces the previous one of its name in one step: a write that fails (as a kill
// or a full disk would stop it) leaves the old picture whole and no temporary beside it.
TEST_F(CaptureTest, AFailedWriteKeepsThePreviousPhotoWhole) {
    const std::filesystem::path photo = dir_ / "GamePic_2.png";
    // The temporary stream closes at the end of this statement, so the old contents are on file
    // before any capture starts.
    std::ofstream(photo, std::ios::binary) << "the previous photo";
    auto contents = [&photo] {
        std::ifstream in(photo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* call : {"write", "fsync", "rename"}) {
        // Fails only the named call with EIO; 0 lets the others proceed.
        durable::setFileCallHook([call](const char* c) { return std::string(c) == call ? EIO : 0; });
        Answer a;
        captureScreen(recordInto(a), "GamePic_2.png");
        finish(a);
        // Cleared before the assertions, since a failing ASSERT returns at once and would leave
        // the hook set for later tests.
        durable::setFileCallHook(nullptr);
        ASSERT_EQ(a.calls, 1) << call;
        EXPECT_FALSE(a.ok) << call;
        EXPECT_EQ(contents(), "the previous photo") << call;
        EXPECT_FALSE(std::filesystem::exists(durable::temporaryPathFor(photo.string()))) << call;
    }
    Answer a;
    captureScreen(recordInto(a), "GamePic_2.png");
    finish(a);
    EXPECT_TRUE(a.ok);
    Image saved;
    ASSERT_TRUE(saved.initWithFile(photo.string()));
    EXPECT_EQ(saved.pixelAt(80, 120), 0x0080ffffu);
    EXPECT_FALSE(std::filesystem::exists(durable::temporaryPathFor(photo.string())));
}
