#include "engine/app/Application.h"

#include <algorithm>
#include <cmath>

#include "engine/app/ApplicationDelegate.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/SdlVideo.h"
#include "engine/base/Log.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Image.h"

namespace eng {
namespace {

Application* currentApplication = nullptr;

// After a stall (a breakpoint, a dragged window) the game resumes instead of leaping ahead.
constexpr double kMaxFrameSeconds = 0.1;

// Frame pixels (y down) the visible part of the design area covers.
Rect visibleFramePixels(const Director& d) {
    const Vec2 a = d.convertToFrame(d.getVisibleOrigin());
    const Size v = d.getVisibleSize();
    const Vec2 b = d.convertToFrame(d.getVisibleOrigin() + Vec2{v.width, v.height});
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

}  // namespace

// Turns window events into the director's touches, keys, tilt and life-cycle calls.
struct Application::InputHandler {
    Application& app;
    Director& director;

    void touch(EventTouch::Phase phase, const Vec2& pixel) const {
        director.getEventDispatcher()->dispatchTouch(phase, 0, director.convertToDesign(pixel));
    }
    void operator()(const PointerPressed& e) const { touch(EventTouch::Phase::BEGAN, e.pixel); }
    void operator()(const PointerMoved& e) const { touch(EventTouch::Phase::MOVED, e.pixel); }
    void operator()(const PointerReleased& e) const { touch(EventTouch::Phase::ENDED, e.pixel); }
    void operator()(const PointerCancelled& e) const { touch(EventTouch::Phase::CANCELLED, e.pixel); }
    void operator()(const KeyChanged& e) const { director.getEventDispatcher()->dispatchKey(e.code, e.pressed); }
    void operator()(const TiltChanged& e) const {
        const double z = -std::sqrt(std::max(0.0, 1.0 - e.x * e.x - e.y * e.y));
        director.getEventDispatcher()->getAccelerometer()->setAcceleration(e.x, e.y, z);
    }
    void operator()(const FrameResized&) const { app.syncView(); }
    void operator()(const WentToBackground&) const { app.enterBackground(); }
    void operator()(const CameToForeground&) const { app.enterForeground(); }
    void operator()(const QuitRequested&) const { app.quit_ = true; }
};

Application::Application(ApplicationConfig config) : config_(std::move(config)) {
    if (currentApplication) log("a second Application replaces the running one");
    currentApplication = this;
    AudioEngine::setDeviceWanted(!config_.headless);
}

Application::~Application() {
    capture_.waitForWorkers();
    if (Director* director = Director::peekInstance(); director && video_ &&
                                                        director->getRenderDevice() == video_->device())
        director->setRenderDevice(nullptr);
    input_.reset();
    video_.reset();
    if (currentApplication == this) currentApplication = nullptr;
    AudioEngine::setDeviceWanted(true);
}

Application* Application::current() { return currentApplication; }

RenderDevice* Application::device() const { return video_ ? video_->device() : nullptr; }

bool Application::init() {
    if (video_) return true;
    video_ = SdlVideo::open({config_.headless, config_.width, config_.height, config_.title});
    if (!video_) return false;
    input_ = std::make_unique<SdlInput>();
    Director::getInstance()->setRenderDevice(video_->device());
    syncView();
    return true;
}

int Application::run(ApplicationDelegate& delegate) {
    if (!init()) return 1;
    delegate_ = &delegate;
    if (!delegate.applicationDidFinishLaunching()) {
        log("application launch failed");
        return 1;
    }
    if (config_.headless) {
        for (unsigned n = 0; !quit_ && (config_.maxFrames == 0 || n < config_.maxFrames); ++n) {
            pumpInput();
            if (!step(config_.fixedDt)) break;
        }
    } else {
        runWindow();
    }
    delegate_ = nullptr;
    return 0;
}

void Application::runWindow() {
    Director* director = Director::getInstance();
    double last = SdlVideo::seconds() - director->getAnimationInterval();
    for (unsigned n = 0; !quit_ && !director->isEndRequested(); ++n) {
        if (config_.maxFrames != 0 && n >= config_.maxFrames) break;
        const double start = SdlVideo::seconds();
        pumpInput();
        const float dt = float(std::clamp(start - last, 0.0, kMaxFrameSeconds));
        last = start;
        frame(dt, true);
        SdlVideo::sleep(director->getAnimationInterval() - (SdlVideo::seconds() - start));
    }
}

bool Application::step(float dt) {
    if (!init()) return false;
    frame(dt, !config_.headless || config_.drawEveryFrame);
    return !Director::getInstance()->isEndRequested();
}

void Application::frame(float dt, bool draw) {
    syncView();
    Director::getInstance()->mainLoop(dt, draw);
    serviceCaptures();
}

void Application::pumpInput() {
    if (!input_) return;
    events_.clear();
    input_->poll(events_, video_->pixelRatio());
    const InputHandler handler{*this, *Director::getInstance()};
    for (const InputEvent& e : events_) std::visit(handler, e);
}

void Application::syncView() {
    if (!video_) return;
    Director* director = Director::getInstance();
    const Size pixels = video_->device()->getPixelSize();
    if (!(director->getFrameSize() == pixels)) {
        director->setFrameSize(pixels);
        const Size design = director->getDesignResolutionSize();
        director->setDesignResolutionSize(design.width, design.height, director->getResolutionPolicy());
    }
    video_->device()->setContentRect(visibleFramePixels(*director));
}

bool Application::setFrameSize(int width, int height) {
    if (!init() || !video_->resizeTarget(width, height)) return false;
    Director::getInstance()->setRenderDevice(video_->device());
    syncView();
    return true;
}

void Application::drawNow() {
    if (!init()) return;
    syncView();
    Director::getInstance()->drawScene();
}

bool Application::screenshot(const std::string& path) {
    if (!init()) return false;
    syncView();
    Director* director = Director::getInstance();
    video_->device()->keepNextFrame();
    director->drawScene();
    Image frame;
    const bool read = video_->device()->readPixels(frame);
    if (capture_.hasPending()) capture_.deliver(read ? &frame : nullptr, director->getScheduler());
    if (read && frame.saveToPNG(path)) return true;
    log("can't write screenshot %s", path.c_str());
    return false;
}

void Application::requestCapture(CaptureCallback callback, std::string fullPath) {
    capture_.request(std::move(callback), std::move(fullPath));
    if (video_) video_->device()->keepNextFrame();
}

void Application::serviceCaptures() {
    if (!capture_.hasPending()) return;
    Director* director = Director::getInstance();
    if (!video_) {
        capture_.deliver(nullptr, director->getScheduler());
        return;
    }
    SdlRenderDevice* device = video_->device();
    // Headless frames are not drawn unless asked for: this capture asks.
    if (!device->hasKeptFrame()) {
        device->keepNextFrame();
        director->drawScene();
    }
    Image frame;
    const bool read = device->readPixels(frame);
    capture_.deliver(read ? &frame : nullptr, director->getScheduler());
}

void Application::enterBackground() {
    if (background_) return;
    background_ = true;
    if (delegate_) delegate_->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (delegate_) delegate_->applicationWillEnterForeground();
}

}  // namespace eng
