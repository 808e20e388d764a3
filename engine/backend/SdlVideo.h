#pragma once

#include <memory>
#include <string>

#include "engine/backend/SdlRenderDevice.h"

struct SDL_Window;

namespace eng {

struct VideoConfig {
    bool headless = false;
    // Window size in screen coordinates, or the headless target in pixels. Zero: the
    // portrait default, shrunk to fit the desktop in a window.
    int width = 0, height = 0;
    std::string title = "Mirabel";
    bool fullscreen = false;
    bool resizable = true;
    // What the desktop matches the window to its launcher entry by (empty: SDL's default,
    // the executable's name).
    std::string windowClass;
};

// SDL's video side: the window (headless: a hidden one on the offscreen driver, rendered in
// software) and its render device.
class SdlVideo {
public:
    static constexpr int kDefaultWidth = 640, kDefaultHeight = 1136;

    // Null, after a log line, when SDL or the window cannot start.
    static std::unique_ptr<SdlVideo> open(const VideoConfig& config);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    SdlRenderDevice* device() const { return device_.get(); }
    bool isHeadless() const { return hiddenWindow_ || !window_; }
    // Drawable pixels over window coordinates (above 1 on HiDPI screens).
    float pixelRatio() const;
    // Headless only: a new target of this size. The device is replaced, so textures are
    // uploaded again on their next draw.
    bool resizeTarget(int width, int height);
    // Window only: the window's drawable size changes (as a user's resize would); the
    // window manager may refuse or adjust it.
    bool resizeWindow(int width, int height);
    // Window only: fullscreen on the desktop's resolution, or back to the window.
    bool toggleFullscreen();
    bool isFullscreen() const;
    void setIcon(const class Image& icon);

    // Monotonic seconds and a coarse sleep, for the window's real-time loop.
    static double seconds();
    static void sleep(double seconds);
    // Blocks until an event is queued (left in the queue) or the time runs out.
    static bool waitForEvent(int timeoutMs);

private:
    SdlVideo() = default;
    bool openWindow(const VideoConfig& config);
    bool openHeadless(int width, int height);
    bool openSurface(int width, int height);

    SDL_Window* window_ = nullptr;
    // Headless runs go on without the video subsystem when it cannot start.
    bool videoUp_ = false;
    bool hiddenWindow_ = false;
    std::unique_ptr<SdlRenderDevice> device_;
};

}  // namespace eng
