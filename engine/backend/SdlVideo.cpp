#include "engine/backend/SdlVideo.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/DriverAllocations.h"
#include "engine/backend/WindowPlacement.h"
#include "engine/base/Log.h"
#include "engine/media/Image.h"

namespace eng {
namespace {


// The window's size and place on the first display's usable area (panels excluded).
WindowBox placeOnDesktop(int width, int height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
    const WindowBox box = placeWindow(width, height, {usable.x, usable.y, usable.w, usable.h});
    // No display known: the window manager places it.
    if (usable.w <= 0 || usable.h <= 0)
        return {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), box.width, box.height};
    return box;
}

// The class the window manager and the desktop's launcher match the running window by:
// WM_CLASS on X11, the app id on Wayland. SDL reads it when its video starts.
void setWindowClass(const std::string& windowClass) {
    if (windowClass.empty()) return;
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
}

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::open(const VideoConfig& config) {
    // SDL turns its own batching off whenever a render driver is named; we always want it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (config.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Otherwise the offscreen driver presents software frames through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // A headless run must stay killable by the signals test runners send.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    if (!config.headless) {
        setWindowClass(config.windowClass);
        // The click that brings the window to the front is a child's first tap: it acts.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    }
    const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoUp && !config.headless) {
        log("can't start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlVideo> video(new SdlVideo());
    video->videoUp_ = videoUp;
    if (!config.headless) return video->openWindow(config) ? std::move(video) : nullptr;
    const int width = config.width > 0 ? config.width : kDefaultWidth;
    const int height = config.height > 0 ? config.height : kDefaultHeight;
    return video->openHeadless(width, height) ? std::move(video) : nullptr;
}

SdlVideo::~SdlVideo() {
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With nothing else of SDL running, let it free what subsystems leave behind (hints).
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

bool SdlVideo::openWindow(const VideoConfig& config) {
    const bool sized = config.width > 0 && config.height > 0;
    const WindowBox box = placeOnDesktop(sized ? config.width : kDefaultWidth, sized ? config.height : kDefaultHeight);
    if (sized && (box.width != config.width || box.height != config.height))
        logInfo("the window is %dx%d, not %dx%d: that is what fits the screen", box.width, box.height, config.width,
                config.height);
    const Uint32 flags = (config.resizable ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_ALLOW_HIGHDPI |
                         (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const DriverAllocations driverAllocations;
    window_ = SDL_CreateWindow(config.title.c_str(), box.x, box.y, box.width, box.height, flags);
    if (!window_) {
        log("can't open a %dx%d window: %s", box.width, box.height, SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log("can't create a renderer: %s", SDL_GetError());
        return false;
    }
    device_ = std::make_unique<SdlRenderDevice>(renderer, nullptr);
    return true;
}

bool SdlVideo::openHeadless(int width, int height) {
    // A hidden window's software renderer honours the batching hint (one over a bare surface
    // does not) and has the window's framebuffer format; the bare surface is the fallback
    // when no video driver starts at all.
    if (videoUp_) {
        window_ = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        SDL_Renderer* renderer = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (renderer) {
            device_ = std::make_unique<SdlRenderDevice>(renderer, nullptr);
            hiddenWindow_ = true;
            return true;
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    return openSurface(width, height);
}

bool SdlVideo::openSurface(int width, int height) {
    // No alpha channel, like a window's framebuffer, so read-backs are opaque as on screen.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        log("can't create a %dx%d offscreen target: %s", width, height, SDL_GetError());
        if (target) SDL_FreeSurface(target);
        return false;
    }
    device_ = std::make_unique<SdlRenderDevice>(renderer, target);
    return true;
}

bool SdlVideo::resizeTarget(int width, int height) {
    if (!isHeadless() || width <= 0 || height <= 0) return false;
    const Size now = device_->getTargetSize();
    if (int(now.width) == width && int(now.height) == height) return true;
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return openHeadless(width, height);
}

bool SdlVideo::resizeWindow(int width, int height) {
    if (!window_ || hiddenWindow_ || width <= 0 || height <= 0) return false;
    const DriverAllocations driverAllocations;
    SDL_SetWindowSize(window_, width, height);
    return true;
}

bool SdlVideo::isFullscreen() const {
    return window_ && !hiddenWindow_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlVideo::toggleFullscreen() {
    if (!window_ || hiddenWindow_) return false;
    if (SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) return true;
    log("can't switch fullscreen: %s", SDL_GetError());
    return false;
}

void SdlVideo::setIcon(const Image& icon) {
    if (!window_ || icon.empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels().data()), icon.width(),
                                                              icon.height(), 32, icon.width() * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

float SdlVideo::pixelRatio() const {
    if (isHeadless()) return 1.0f;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size drawable = device_->getTargetSize();
    return ww > 0 ? drawable.width / float(ww) : 1.0f;
}

double SdlVideo::seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

bool SdlVideo::waitForEvent(int timeoutMs) { return SDL_WaitEventTimeout(nullptr, timeoutMs) == 1; }

void SdlVideo::sleep(double seconds) {
    if (seconds > 0) SDL_Delay(Uint32(seconds * 1000.0));
}

}  // namespace eng
