/*
 * Runs the game around the Director, either in a window fed by the real clock or headless on a
 * virtual one. Each frame gathers input, fits the view to the target, runs the director's main
 * loop and then answers pending captures, in that order. Backend events collect in events_ and
 * InputHandler turns each into a director or application call. The video object behind it all is
 * made by init(), which the run, step, drawing and resizing calls invoke themselves.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/app/ApplicationDelegate.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/SdlVideo.h"
#include "engine/base/Log.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/media/Image.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Texture2D.h"

namespace eng {
namespace {

// Set by the constructor, so the newest object wins. The destructor clears it only if it still
// points to the object being destroyed.
Application* currentApplication = nullptr;
// Lock-free so that a signal handler may set it.
std::atomic<bool> gQuitRequested{false};
// A lock inside the atomic could deadlock if a signal arrived while the interrupted thread held
// it.
static_assert(std::atomic<bool>::is_always_lock_free);

// While minimised the loop sleeps in the event queue; this bounds each sleep so a quit
// request from a signal is still seen promptly.
constexpr int kBackgroundWaitMs = 100;

// After a stall (a breakpoint, a dragged window) the game resumes instead of leaping ahead.
constexpr double kMaxFrameSeconds = 0.1;

// Frame pixels (y down) the visible part of the design area covers.
Rect visibleFramePixels(const Director& d) {
    const Vec2 a = d.convertToFrame(d.getVisibleOrigin());
    const Size v = d.getVisibleSize();
    const Vec2 b = d.convertToFrame(d.getVisibleOrigin() + Vec2{v.width, v.height});
    // The design origin may land at either end of the frame's y axis, so the smaller coordinate is
    // taken as the corner and the sizes are absolute differences.
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Copies the frame's part out of a window picture. A frame with no area, or one reaching past the
// right or bottom edge, yields the whole window picture instead; false then means that picture was
// empty.
bool cropToFrame(const Image& window, const Rect& frame, Image& out) {
    const int x0 = int(frame.getMinX()), y0 = int(frame.getMinY());
    const int w = int(frame.size.width), h = int(frame.size.height);
    if (w <= 0 || h <= 0 || x0 + w > window.width() || y0 + h > window.height()) {
        out = window;
        return !out.empty();
    }
    // Four bytes per pixel, rows packed without padding. With a window 1000 pixels wide and a
    // frame 340 wide at x = 330, y = 0, row 2 is 1360 bytes starting at byte (2 * 1000 + 330) * 4
    // = 9320.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(window.pixels().begin() + (std::ptrdiff_t(y0 + y) * window.width() + x0) * 4, size_t(w) * 4,
                    rgba.begin() + std::ptrdiff_t(y) * w * 4);
    return out.initWithRGBA(w, h, std::move(rgba));
}

}  // namespace

// Turns window events into the director's touches, keys, tilt and life-cycle calls.
struct Application::InputHandler {
    Application& app;
    Director& director;

    // Takes a window pixel through frame coordinates to design coordinates. The pointer is
    // reported as finger 0 throughout.
    void touch(EventTouch::Phase phase, const Vec2& pixel) const {
        if (app.pressOutside_) return;
        const Vec2 inFrame = app.frame_.toFrame(pixel);
        director.getEventDispatcher()->dispatchTouch(phase, 0, director.convertToDesign(inFrame));
    }
    // The flag is set before touch() so that a press in the backdrop is itself dropped. Each new
    // press decides afresh.
    void operator()(const PointerPressed& e) const {
        app.pressOutside_ = !app.frame_.contains(e.pixel);
        touch(EventTouch::Phase::BEGAN, e.pixel);
    }
    void operator()(const PointerMoved& e) const { touch(EventTouch::Phase::MOVED, e.pixel); }
    // The flag is cleared after touch(), not before; otherwise the game would get the end of a
    // press it never saw begin.
    void operator()(const PointerReleased& e) const {
        touch(EventTouch::Phase::ENDED, e.pixel);
        app.pressOutside_ = false;
    }
    void operator()(const PointerCancelled& e) const {
        touch(EventTouch::Phase::CANCELLED, e.pixel);
        app.pressOutside_ = false;
    }
    void operator()(const KeyChanged& e) const {
        if (app.keyHook_ && app.keyHook_(e.code, e.pressed)) return;
        director.getEventDispatcher()->dispatchKey(e.code, e.pressed);
    }
    // Only x and y arrive, so z is worked out to give a vector of length one, pointing to negative
    // z: x = 0.6, y = 0 gives z = -0.8. The max keeps the root from becoming NaN when x and y
    // together exceed length one.
    void operator()(const TiltChanged& e) const {
        const double z = -std::sqrt(std::max(0.0, 1.0 - e.x * e.x - e.y * e.y));
        director.getEventDispatcher()->getAccelerometer()->setAcceleration(e.x, e.y, z);
    }
    void operator()(const FrameResized&) const { app.syncView(); }
    void operator()(const FrameExposed&) const {}
    // A fixed-step window ignores both focus events, so background_ stays false and runWindow()
    // never enters its waiting branch.
    void operator()(const WentToBackground&) const {
        if (!app.config_.fixedStepWindow) app.enterBackground();
    }
    void operator()(const CameToForeground&) const {
        if (!app.config_.fixedStepWindow) app.enterForeground();
    }
    // quit_ ends this object's loops and makes step() return false; the static flag shows the same
    // quit to callers of isQuitRequested().
    void operator()(const QuitRequested&) const {
        app.quit_ = true;
        requestQuit();
    }
};

Application::Application(ApplicationConfig config) : config_(std::move(config)) {
    if (currentApplication) log("a second Application replaces the running one");
    currentApplication = this;
    AudioEngine::setDeviceWanted(!config_.headless);
}

// Capture workers finish first. The director loses its device only if it still holds this one, and
// it must do so before video_, which the device comes from, is destroyed.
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

// May be called repeatedly: once video_ exists it returns true at once. After a failed open video_
// stays null, so a later call tries again.
bool Application::init() {
    if (video_) return true;
    video_ = SdlVideo::open({config_.headless, config_.width, config_.height, config_.title, config_.fullscreen,
                             !config_.fixedStepWindow, config_.windowClass});
    if (!video_) return false;
    input_ = std::make_unique<SdlInput>();
    Director::getInstance()->setRenderDevice(video_->device());
    // setBackdrop() may have been called before there was a device, so the stored values are
    // handed over here.
    video_->device()->setBackdrop(backdrop_.get(), backdropBase_, backdropTint_);
    syncView();
    return true;
}

// Returns 1 when the target can't be opened or the delegate refuses to launch, and 0 however the
// loop ends.
int Application::run(ApplicationDelegate& delegate) {
    if (!init()) return 1;
    delegate_ = &delegate;
    if (!delegate.applicationDidFinishLaunching()) {
        log("application launch failed");
        return 1;
    }
    if (config_.headless) {
        // step() pumps input only in a window, so the headless loop does it here. With fixedDt at
        // 1/60 and maxFrames at 120, the run covers two seconds of game time.
        for (unsigned n = 0; !quit_ && !isQuitRequested() && (config_.maxFrames == 0 || n < config_.maxFrames); ++n) {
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
    // Set one interval back so that the first frame advances by about one interval instead of
    // zero.
    double last = SdlVideo::seconds() - director->getAnimationInterval();
    for (unsigned n = 0; !quit_ && !isQuitRequested() && !director->isEndRequested(); ++n) {
        if (config_.maxFrames != 0 && n >= config_.maxFrames) break;
        if (background_) {
            waitWhileInBackground();
            // The time spent minimised is not game time.
            last = SdlVideo::seconds() - director->getAnimationInterval();
            continue;
        }
        // Taken before the input is pumped, so that both the next dt and the sleep below count the
        // whole work of this frame. A two-second gap since the last start still gives a dt of only
        // 0.1.
        const double start = SdlVideo::seconds();
        pumpInput();
        const float dt =
            config_.fixedStepWindow ? config_.fixedDt : float(std::clamp(start - last, 0.0, kMaxFrameSeconds));
        // A photo's file is written before the next frame, as on the virtual clock, so its
        // callback comes at the same frame when the recording is replayed.
        if (config_.fixedStepWindow) capture_.waitForWorkers();
        last = start;
        frame(dt, true);
        // Sleeps for what is left of the interval: at 1/60 s, a frame that took 5 ms leaves about
        // 11.7 ms.
        SdlVideo::sleep(director->getAnimationInterval() - (SdlVideo::seconds() - start));
    }
}

bool Application::step(float dt) {
    if (!init()) return false;
    // A script playing in a window still answers the window (closing it ends the script).
    if (!config_.headless) pumpInput();
    frame(dt, !config_.headless || config_.drawEveryFrame);
    return !quit_ && !Director::getInstance()->isEndRequested();
}

// The view is fitted first so that the main loop draws at the current size; captures come last so
// that they can read the frame just drawn.
void Application::frame(float dt, bool draw) {
    syncView();
    Director::getInstance()->mainLoop(dt, draw);
    serviceCaptures();
}

void Application::pumpInput() {
    if (!input_) return;
    // Emptied here rather than after the visit, because waitWhileInBackground() looks through the
    // same events once this returns.
    events_.clear();
    input_->poll(events_, video_->pixelRatio());
    const InputHandler handler{*this, *Director::getInstance()};
    for (const InputEvent& e : events_) std::visit(handler, e);
}

// No frames while unfocused or minimised: the loop sleeps in the event queue until something
// happens, and redraws the still picture, with no game time passing, only when the window's
// size changed or its picture was lost under another window (without a compositor that
// window would leave its ghost).
void Application::waitWhileInBackground() {
    if (!SdlVideo::waitForEvent(kBackgroundWaitMs)) return;
    pumpInput();
    const bool redraw = std::any_of(events_.begin(), events_.end(), [](const InputEvent& e) {
        return std::holds_alternative<FrameResized>(e) || std::holds_alternative<FrameExposed>(e);
    });
    // The events just handled may have brought the window back or asked to quit; in both cases the
    // run loop takes over and no still picture is needed.
    if (background_ && !quit_ && redraw) {
        syncView();
        Director::getInstance()->drawScene();
    }
}

// Called before each draw. The device gets its frame and content rectangle every time, the
// director only a changed size.
void Application::syncView() {
    if (!video_) return;
    Director* director = Director::getInstance();
    SdlRenderDevice* device = video_->device();
    frame_ = PortraitFrame::fit(device->getTargetSize(), config_.frameShape);
    device->setFrame(frame_.frame);
    const Size pixels = frame_.frame.size;
    if (!(director->getFrameSize() == pixels)) {
        director->setFrameSize(pixels);
        const Size design = director->getDesignResolutionSize();
        director->setDesignResolutionSize(design.width, design.height, director->getResolutionPolicy());
    }
    // Must follow the director's update, since the rectangle is computed through its conversion
    // from design to frame.
    device->setContentRect(visibleFramePixels(*director));
}

// An empty tile leaves no texture, only the base colour. The device is given a raw pointer, while
// backdrop_ holds the reference.
void Application::setBackdrop(const Image& tile, Color4B base, Color4B tint) {
    backdrop_ = tile.empty() ? nullptr : Texture2D::createWithImage(tile);
    backdropBase_ = base;
    backdropTint_ = tint;
    if (video_) video_->device()->setBackdrop(backdrop_.get(), base, tint);
}

void Application::setWindowIcon(const Image& icon) {
    if (video_) video_->setIcon(icon);
}

bool Application::toggleFullscreen() {
    if (config_.fixedStepWindow) {
        log("the window keeps its size while recording");
        return false;
    }
    return video_ && video_->toggleFullscreen();
}

void Application::requestQuit() { gQuitRequested.store(true); }

bool Application::isQuitRequested() { return gQuitRequested.load(); }

// The device must be told to keep the frame before it is drawn, or there would be nothing to read
// back. Unlike screenshot(), this leaves pending captures alone.
bool Application::savePicture(const std::string& path, bool frameOnly) {
    if (!init()) return false;
    syncView();
    SdlRenderDevice* device = video_->device();
    device->keepNextFrame();
    Director::getInstance()->drawScene();
    Image picture;
    const bool read = frameOnly ? device->readPixels(picture) : device->readWindow(picture);
    if (read && picture.saveToPNG(path)) return true;
    log("can't write screenshot %s", path.c_str());
    return false;
}

// In a window, the events the resize caused are pumped at once, then the view is fitted. A
// headless target has its device handed to the director again, with the backdrop, as in init().
bool Application::setFrameSize(int width, int height) {
    if (!init()) return false;
    if (!video_->isHeadless()) {
        if (!video_->resizeWindow(width, height)) return false;
        pumpInput();
        syncView();
        return true;
    }
    if (!video_->resizeTarget(width, height)) return false;
    Director::getInstance()->setRenderDevice(video_->device());
    video_->device()->setBackdrop(backdrop_.get(), backdropBase_, backdropTint_);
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
    SdlRenderDevice* device = video_->device();
    device->keepNextFrame();
    director->drawScene();
    // The file shows the window as a person sees it; the game's own capture gets its frame.
    Image window;
    const bool read = device->readWindow(window);
    // Pending captures are served from this same drawing. If reading or cropping failed they get
    // null, so a request is still answered.
    if (capture_.hasPending()) {
        Image frame;
        const bool cropped = read && cropToFrame(window, frame_.frame, frame);
        capture_.deliver(cropped ? &frame : nullptr, director->getScheduler());
    }
    if (read && window.saveToPNG(path)) return true;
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
    // Without a device no picture can come, so the requests are answered with null instead of
    // staying pending.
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

// Acts only on a change, so losing focus and then being minimised tells the delegate once. The
// flag is set first, so the delegate already sees isInBackground() as true.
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
