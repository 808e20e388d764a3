#pragma once

#include <memory>

#include "engine/app/Application.h"
#include "engine/media/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace eng {

// Test fixture: a fresh Director driven by a headless Application with a software target of
// `frame` pixels and the given design resolution. Going out of scope waits for captures,
// closes the target and resets the Director, so the next test starts clean.
//
//     HeadlessContext ctx({640, 960});
//     Director::getInstance()->runWithScene(scene);
//     ctx.step(0.5f);                 // half a second of game time, nothing drawn
//     Image picture = ctx.draw();     // one frame, RGBA rows from the top
class HeadlessContext {
public:
    explicit HeadlessContext(Size frame = {640, 960}, Size design = {640, 960},
                             ResolutionPolicy policy = ResolutionPolicy::FIXED_WIDTH) {
        Director::reset();
        ApplicationConfig config;
        config.headless = true;
        config.width = int(frame.width);
        config.height = int(frame.height);
        app_ = std::make_unique<Application>(config);
        ok_ = app_->init();
        Director::getInstance()->setDesignResolutionSize(design.width, design.height, policy);
    }
    ~HeadlessContext() {
        app_.reset();
        Director::reset();
    }
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // False when the offscreen target could not be made (the log says why).
    bool ok() const { return ok_; }
    Application& app() { return *app_; }
    Director* director() const { return Director::getInstance(); }
    RenderDevice* device() const { return app_->device(); }

    // Advances game time without drawing.
    bool step(float dt = 1.0f / 60.0f) { return app_->step(dt); }
    // Draws the running scene now and reads the frame back.
    Image draw() {
        Image out;
        app_->drawNow();
        if (RenderDevice* d = device()) d->readPixels(out);
        return out;
    }

private:
    std::unique_ptr<Application> app_;
    bool ok_ = false;
};

}  // namespace eng
