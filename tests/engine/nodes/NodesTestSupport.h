#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace nodes_test {

// Keeps the triangles a node sends, in device pixels, so tests can look at geometry.
struct RecordingDevice : eng::RenderDevice {
    struct Call {
        eng::Texture2D* texture;
        std::vector<eng::Vertex> vertices;
        std::vector<int> indices;
        eng::BlendMode blend;
    };
    std::vector<Call> calls;

    void beginFrame(const eng::Color4B&) override {}
    void drawTriangles(eng::Texture2D* t, const eng::Vertex* v, int vc, const int* i, int ic,
                       eng::BlendMode b) override {
        calls.push_back({t, {v, v + vc}, {i, i + ic}, b});
    }
    void setClipRect(const eng::Rect*) override {}
    void endFrame() override {}
    eng::Size getPixelSize() const override { return {640, 960}; }
    bool readPixels(eng::Image&) override { return false; }
    unsigned getDrawCalls() const override { return unsigned(calls.size()); }

    size_t quadCount() const {
        size_t n = 0;
        for (auto& c : calls) n += c.indices.size() / 6;
        return n;
    }
};

// Draws a node (and its children) with no parent transform and returns what reached the device.
inline RecordingDevice record(eng::Node* node) {
    RecordingDevice device;
    eng::Renderer renderer(&device);
    node->visit(renderer, eng::AffineTransform::IDENTITY, true);
    renderer.flush();
    return device;
}

// A running scene, a temporary resource folder at the front of the search paths, and the
// log captured; everything is torn down afterwards.
class NodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("mirabel-nodes-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        eng::FileUtils::getInstance()->addSearchPath(dir_.string(), true);
        eng::setLogQuiet(true);
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        eng::Director::reset();
        eng::TextureCache::destroyInstance();
        eng::AutoreleasePool::getInstance().clear();
        eng::FileUtils::reset();
        eng::setLogSink(nullptr);
        eng::setLogQuiet(false);
        std::filesystem::remove_all(dir_);
    }

    std::string write(const std::string& name, const std::string& text) {
        auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        eng::FileUtils::getInstance()->writeStringToFile(text, path.string());
        return path.string();
    }
    // A solid image of w x h saved as PNG under name.
    void writePng(const std::string& name, int w, int h, uint32_t rgba = 0xffffffff) {
        std::vector<uint8_t> px(size_t(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = uint8_t(rgba >> 24);
            px[i + 1] = uint8_t(rgba >> 16);
            px[i + 2] = uint8_t(rgba >> 8);
            px[i + 3] = uint8_t(rgba);
        }
        eng::Image image;
        image.initWithRGBA(w, h, std::move(px));
        auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(image.saveToPNG(path.string()));
    }
    // Runs frames of dt through the director (timers, actions, updates).
    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop(dt, false);
    }
    bool logged(const std::string& part) const {
        for (auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    eng::Scene* scene = nullptr;
    std::vector<std::string> logLines;
    std::filesystem::path dir_;
};

}  // namespace nodes_test
