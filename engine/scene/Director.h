#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class RenderDevice;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    FIXED_WIDTH,   // the design width fills the frame; the height follows the frame's ratio
    FIXED_HEIGHT,  // the design height fills the frame; the width follows the frame's ratio
    SHOW_ALL,      // the whole design area fits, letter-boxed
};

// The one director: owns the scheduler, the action manager, the event dispatcher and the
// running scene, and runs frames. A backend (window or headless) feeds it time and input
// and gives it a render device. Tests reset it with Director::reset().
class Director {
public:
    static Director* getInstance();
    // Destroys the director and everything it owns (scene, caches), for tests and shutdown.
    static void reset();
    // The director if one exists, without creating it (for code that runs during shutdown).
    static Director* peekInstance();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // --- view ---------------------------------------------------------------------------
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Part of the design area that is on screen, and where it starts.
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    Size getWinSize() const { return designSize_; }
    // Told when the design area changes size (a window resized to another frame shape), after
    // the change, with the size before and after. Observers run in the order they were
    // added; one may add or remove observers (its own included) while they are told.
    using DesignSizeObserver = std::function<void(const Size& before, const Size& after)>;
    int addDesignSizeObserver(DesignSizeObserver observer);
    void removeDesignSizeObserver(int id);
    // Pixels per design unit (x and y are equal for every policy in use).
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Design point -> frame pixel (y down, as the window reports the mouse) and back.
    Vec2 convertToFrame(const Vec2& designPoint) const;
    Vec2 convertToDesign(const Vec2& framePixel) const;
    // Maps design space to the device's pixels (scale, letter-box offset, y flip).
    AffineTransform getViewTransform() const;

    // --- scenes -------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    // Seconds between frames asked for by the game (the window loop honours it).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // Background/foreground: a paused director stops timers and actions but still draws.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Asks the backend loop to stop after this frame.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // One frame: scheduler (timers, actions, updates, posted tasks), then draw when `draw`
    // is true and a device is set, then the autorelease pool drains.
    void mainLoop(float dt, bool draw);
    // Draws the running scene to the device now (screenshots in headless runs).
    void drawScene();

    void setRenderDevice(RenderDevice* device);
    RenderDevice* getRenderDevice() const { return device_; }
    Renderer* getRenderer() const { return renderer_.get(); }
    unsigned getTotalFrames() const { return totalFrames_; }
    // Background colour the frame is cleared with.
    void setClearColor(const Color4B& c) { clearColor_ = c; }
    const Color4B& getClearColor() const { return clearColor_; }

    ~Director();

private:
    Director();
    void updateViewMetrics();
    void tellDesignSizeObservers(const Size& before);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    RenderDevice* device_ = nullptr;
    RefPtr<Scene> runningScene_;

    void shutdown();

    Size frameSize_{640, 960};
    Size requestedDesignSize_{640, 960};
    Size designSize_{640, 960};
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_WIDTH;
    Size visibleSize_{640, 960};
    Vec2 visibleOrigin_;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 viewOffset_;  // letter-box offset in pixels
    // The view transform changed since the scene was last drawn.
    bool viewDirty_ = true;
    std::vector<std::pair<int, DesignSizeObserver>> designObservers_;

    double animationInterval_ = 1.0 / 60.0;
    bool paused_ = false;
    bool endRequested_ = false;
    unsigned totalFrames_ = 0;
    Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace eng
