#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

// Each test starts from a fresh director (and so fresh caches) and collects log lines.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::setLogQuiet(true);
        previousSink_ = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        eng::Director::reset();
        eng::AutoreleasePool::getInstance().clear();
        eng::setLogSink(previousSink_);
        eng::setLogQuiet(false);
    }
    // Runs frames of dt without drawing.
    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop(dt, false);
    }
    size_t logsMentioning(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }

    std::vector<std::string> logLines;

private:
    eng::LogSink previousSink_;
};
