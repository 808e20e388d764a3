#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/PortraitFrame.h"
#include "engine/app/ScreenCapture.h"
#include "engine/backend/InputEvent.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/event/KeyCode.h"

namespace eng {

class ApplicationDelegate;
class Image;
class RenderDevice;
class Texture2D;
class SdlInput;
class SdlVideo;

struct ApplicationConfig {
    // No window: an offscreen software target and a virtual clock moved by step(dt).
    bool headless = false;
    // Window size (screen coordinates) or headless frame (pixels). Zero: 640 x 1136, a window
    // shrunk to fit the desktop.
    int width = 0, height = 0;
    std::string title = "Mirabel";
    // The window's class, which the desktop's launcher entry names (StartupWMClass).
    std::string windowClass;
    // Headless frames are drawn only when a picture is asked for, unless this is set.
    bool drawEveryFrame = false;
    // Time each headless frame of run() advances.
    float fixedDt = 1.0f / 60.0f;
    // run() returns after this many frames; zero runs until the director ends or the user quits.
    unsigned maxFrames = 0;
    // Shapes the game's frame may take inside the window; the rest shows the backdrop.
    // The default lets the frame fill the window, whatever its shape.
    FrameShapeRange frameShape;
    bool fullscreen = false;
    // A window whose run can be replayed exactly (recording): each frame advances fixedDt
    // of game time whatever the clock says, the game plays on in the background, and the
    // window keeps its size and mode (a new frame shape would move the layout).
    bool fixedStepWindow = false;
};

// The run loop around the Director: a window fed by real time and the mouse, or a headless
// target fed by step(dt). One at a time; current() finds it.
class Application {
public:
    explicit Application(ApplicationConfig config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* current();

    // Opens the window or target and hands the director its device and frame size. run()
    // calls it; headless drivers (tests, scripts) call it themselves. False after a log line.
    bool init();
    // Launches the delegate, then loops until Director::end, the user quits, or maxFrames.
    // Returns the process exit status.
    int run(ApplicationDelegate& delegate);

    // One frame of dt seconds: input already queued, scheduler, actions, and a draw in a
    // window or with drawEveryFrame. False once the director asked to end.
    bool step(float dt);
    // Draws the current scene now, without advancing time.
    void drawNow();
    // Draws the current scene now and writes it as a PNG.
    bool screenshot(const std::string& path);
    // A new frame size: headless in pixels, in a window its size in screen units (as the
    // user's resize would be). The design resolution is applied again.
    bool setFrameSize(int width, int height);

    // The frame the game is drawn in, in target pixels (y down), and the boxes around it.
    const PortraitFrame& frameLayout() const { return frame_; }
    // The picture repeated around the frame over `base`, tinted by `tint`.
    void setBackdrop(const Image& tile, Color4B base, Color4B tint);
    void setWindowIcon(const Image& icon);
    bool toggleFullscreen();
    // Keys the shell handles itself (fullscreen, screenshot) before the game hears them:
    // the hook answers true to keep a key from the game.
    using KeyHook = std::function<bool(KeyCode code, bool pressed)>;
    void setKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }
    // Asks the loop to end after the current frame (safe from a signal handler: sets a flag).
    static void requestQuit();
    static bool isQuitRequested();
    // The picture now, as a PNG: the whole target as shown (the frame and the backdrop
    // around it), or the game's frame alone.
    bool savePicture(const std::string& path, bool frameOnly);

    RenderDevice* device() const;
    const ApplicationConfig& config() const { return config_; }
    bool isHeadless() const { return config_.headless; }
    bool isInBackground() const { return background_; }

    // Used by captureScreen(): answered after the next drawn frame.
    void requestCapture(CaptureCallback callback, std::string fullPath);
    // Blocks until captured files are written (shutdown, tests).
    void waitForCaptures() { capture_.waitForWorkers(); }

private:
    struct InputHandler;
    void runWindow();
    void frame(float dt, bool draw);
    void pumpInput();
    void syncView();
    void serviceCaptures();
    void enterBackground();
    void enterForeground();
    void waitWhileInBackground();

    ApplicationConfig config_;
    std::unique_ptr<SdlVideo> video_;
    std::unique_ptr<SdlInput> input_;
    ApplicationDelegate* delegate_ = nullptr;
    ScreenCapture capture_;
    std::vector<InputEvent> events_;
    PortraitFrame frame_;
    RefPtr<Texture2D> backdrop_;
    Color4B backdropBase_{0, 0, 0, 255}, backdropTint_{255, 255, 255, 255};
    KeyHook keyHook_;
    bool background_ = false;
    bool quit_ = false;
    // A press that began outside the frame is not the game's, nor are its moves.
    bool pressOutside_ = false;
};

}  // namespace eng
