/*
 * Gives each UI test a fresh engine state, its own picture folder and a captured log. Setup resets
 * the shared singletons, writes the pictures, puts the folder on the search path and only then
 * starts a scene. A test drives the engine by hand through frames and touches, then looks at the
 * widgets or the log. Teardown undoes the global changes, so nothing carries over to the next test
 * in the process.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

// A running scene, a folder of small pictures on the search path (red.png 8x8, wide.png
// 16x8, sheet.plist with the frames "a.png" 10x20 and "b.png" 6x6) and the log lines.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::reset();
        // The process id keeps test processes running in parallel out of each other's folders, and
        // the test name separates tests within one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("mirabel-ui-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        writePng("red.png", 8, 8, {255, 0, 0, 255});
        writePng("wide.png", 16, 8, {0, 0, 255, 255});
        writePng("sheet.png", 32, 32, {0, 255, 0, 255});
        writeText("sheet.plist", kSheet);
        eng::FileUtils::getInstance()->addSearchPath(dir_.string(), true);
        eng::setLogQuiet(true);
        // The sink captures this, so it has to be removed before the fixture is destroyed;
        // TearDown does that first.
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::setLogQuiet(false);
        // Nothing here runs a frame after the test body, so objects still waiting in the pool are
        // dropped by hand, while the Director still exists.
        eng::AutoreleasePool::getInstance().clear();
        eng::Director::reset();
        eng::FileUtils::reset();
        std::filesystem::remove_all(dir_);
    }

    void writeText(const std::string& name, const std::string& text) {
        eng::FileUtils::getInstance()->writeStringToFile(text, (dir_ / name).string());
    }

    // Repeats one RGBA colour for every pixel; 8 x 8 gives 64 pixels and 256 bytes. The assertion
    // leaves only this helper, but a fatal failure during SetUp makes gtest skip the test body.
    void writePng(const std::string& name, int w, int h, std::vector<uint8_t> rgba) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), rgba.begin(), rgba.end());
        eng::Image img;
        img.initWithRGBA(w, h, px);
        ASSERT_TRUE(img.saveToPNG((dir_ / name).string()));
    }

    // Uses a fixed frame time, so step(30) is always half a second, however fast the machine is.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f, false);
    }

    // Dispatches at once without running a frame. Give each finger its own id when a test holds
    // several down.
    void touch(eng::EventTouch::Phase phase, eng::Vec2 at, int id = 0) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, at);
    }

    // Matches part of a line anywhere since SetUp; clear logs first to check only what comes
    // later.
    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logs;
    eng::Scene* scene = nullptr;

private:
    std::filesystem::path dir_;
    // The texture name and size must agree with the sheet.png written in SetUp. The frames do not
    // overlap: a.png covers x from 0 to 9 and b.png starts at 12.
    static constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>a.png</key><dict><key>frame</key><string>{{0,0},{10,20}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{10,20}}</string><key>sourceSize</key><string>{10,20}</string></dict>
<key>b.png</key><dict><key>frame</key><string>{{12,0},{6,6}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{6,6}}</string><key>sourceSize</key><string>{6,6}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>
<key>size</key><string>{32,32}</string></dict>
</dict></plist>)";
};
