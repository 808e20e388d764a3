#include "engine/backend/SdlVideo.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Image.h"

namespace eng {
namespace {

// Share of the desktop the default window may take, leaving room for panels and borders.
constexpr float kDesktopShare = 0.92f;

void fitToDesktop(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float scale = std::min({1.0f, kDesktopShare * float(usable.w) / float(width),
                                  kDesktopShare * float(usable.h) / float(height)});
    width = std::max(1, int(float(width) * scale));
    height = std::max(1, int(float(height) * scale));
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
    int width = config.width, height = config.height;
    if (width <= 0 || height <= 0) {
        width = kDefaultWidth;
        height = kDefaultHeight;
        fitToDesktop(width, height);
    }
    const Uint32 flags = (config.resizable ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_ALLOW_HIGHDPI |
                         (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
        log("can't open a %dx%d window: %s", width, height, SDL_GetError());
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
