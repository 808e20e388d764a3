/*
 * Gives each test its own headless engine, writable folder and settings store, and captures the
 * log. SetUp points the file and settings singletons at the new folder before it builds the engine
 * context, and the test then drives time through wait or ctx. TearDown drops the game's singletons
 * around the end of the context and removes the folder last. A derived fixture calls this SetUp
 * before its own set-up and this TearDown after its own clean-up.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/HeadlessContext.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/app/HostBridge.h"
#include "game/frame/GameManager.h"
#include "game/frame/LayerManager.h"
#include "game/frame/ScreenFactory.h"
#include "game/frame/Upgrade.h"
#include "game/kit/ZenoKit.h"
#include "game/services/LocaLanguage.h"

// A headless engine with a fresh writable folder and settings store for each test, and the
// game's singletons dropped afterwards. Log lines are collected in `logLines`.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process.
        dataDir_ = fs::temp_directory_path() /
                   ("mirabel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        eng::FileUtils::reset();
        eng::FileUtils::getInstance()->setWritablePath(dataDir_.string() + "/");
        eng::UserDefault::reset();
        eng::UserDefault::setStorePath((dataDir_ / "settings.store").string());
        // The lambda holds `this`, so TearDown has to put the previous sink back before the
        // fixture is destroyed.
        previousSink_ = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        eng::setLogQuiet(true);
        ctx_ = std::make_unique<eng::HeadlessContext>(frameSize, eng::Size{640, 1136});
    }

    void TearDown() override {
        ZenoKit::reset();
        Upgrade::destroyInstance();
        for (int type = 0; type < 4; ++type) overrideScreenFactory(type, nullptr);
        GameManager::reset();
        eng::AutoreleasePool::getInstance().clear();
        ctx_.reset();
        LayerManager::reset();
        LocaLanguage::reset();
        HostBridge::reset();
        eng::AudioEngine::end();
        eng::UserDefault::reset();
        eng::UserDefault::setStorePath("");
        eng::FileUtils::reset();
        eng::setLogQuiet(false);
        eng::setLogSink(previousSink_);
        std::filesystem::remove_all(dataDir_);
    }

    // Advances game time in frames of 1/60 s.
    void wait(float seconds) {
        // The added half rounds to the nearest frame instead of cutting off: 2.3 s gives 138.5, so
        // 138 steps. Zero or negative time takes no step.
        for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) ctx_->step(1.0f / 60.0f);
    }
    bool logged(const std::string& text) const {
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::string dataPath(const std::string& name) const { return (dataDir_ / name).string(); }
    eng::HeadlessContext& ctx() { return *ctx_; }

    std::vector<std::string> logLines;
    // The frame the engine opens with; a test may set another (the shorter phone frame) in its
    // constructor, before SetUp.
    eng::Size frameSize{640, 1136};

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dataDir_;
    std::unique_ptr<eng::HeadlessContext> ctx_;
    eng::LogSink previousSink_;
};
