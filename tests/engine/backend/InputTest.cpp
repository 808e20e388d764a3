#include <gtest/gtest.h>

// The one test that speaks SDL: it feeds the window's event queue the way a desktop would.
#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/ApplicationDelegate.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Logs each touch as a phase letter with its location: b began, m moved, e ended, c cancelled. In
// life, b means background and f foreground. The listeners capture this, so a Recorder has to stay
// alive while they can still be called.
struct Recorder : ApplicationDelegate {
    std::vector<std::pair<char, Vec2>> touches;
    std::vector<KeyCode> released;
    std::vector<char> life;

    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(640, 960, ResolutionPolicy::SHOW_ALL);
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        auto* touch = EventListenerTouchOneByOne::create();
        // The comma expression logs the touch and then returns true, which claims it; without the
        // claim the later phases would not reach this listener.
        touch->onTouchBegan = [this](Touch* t, Event*) { return touches.push_back({'b', t->getLocation()}), true; };
        touch->onTouchMoved = [this](Touch* t, Event*) { touches.push_back({'m', t->getLocation()}); };
        touch->onTouchEnded = [this](Touch* t, Event*) { touches.push_back({'e', t->getLocation()}); };
        touch->onTouchCancelled = [this](Touch* t, Event*) { touches.push_back({'c', t->getLocation()}); };
        d->getEventDispatcher()->addEventListenerWithFixedPriority(touch, 1);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode code, Event*) { released.push_back(code); };
        d->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        return true;
    }
    void applicationDidEnterBackground() override { life.push_back('b'); }
    void applicationWillEnterForeground() override { life.push_back('f'); }
};

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for moves, button for presses and releases.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void pushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

}  // namespace

TEST(Input, DesktopEventsBecomeTouchesKeysTiltAndLifeCycle) {
    Director::reset();
    // Declared outside the block so that the log can still be read after the application is
    // destroyed.
    Recorder game;
    {
        ApplicationConfig config;
        config.headless = true;
        config.width = 320, config.height = 480;
        config.maxFrames = 2;
        Application app(config);
        // The application is initialised before anything is pushed, and the events then wait in
        // the queue until run().
        ASSERT_TRUE(app.init());
        pushMouse(SDL_MOUSEMOTION, 10, 10);  // not pressed: no touch
        pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
        pushMouse(SDL_MOUSEMOTION, 110, 90);
        pushMouse(SDL_MOUSEBUTTONUP, 120, 80);
        pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
        pushKey(SDL_KEYUP, SDLK_ESCAPE);
        // Left and Up are pressed but not released, so they are still held when the tilt is read
        // after the run.
        pushKey(SDL_KEYDOWN, SDLK_LEFT);
        pushKey(SDL_KEYDOWN, SDLK_UP);
        pushMouse(SDL_MOUSEBUTTONDOWN, 50, 50);
        pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);  // cancels the press, then background
        pushWindow(SDL_WINDOWEVENT_MINIMIZED);   // already in the background
        pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        pushWindow(SDL_WINDOWEVENT_HIDDEN);  // another desktop, or unmapped
        pushWindow(SDL_WINDOWEVENT_SHOWN);
        EXPECT_EQ(app.run(game), 0);

        // Read inside the block, while the application still exists. The held Left key gives x =
        // -0.5 and the held Up key y = 0.5.
        const Acceleration& tilt = Director::getInstance()->getEventDispatcher()->getAccelerometer()->getAcceleration();
        EXPECT_DOUBLE_EQ(tilt.x, -0.5);
        EXPECT_DOUBLE_EQ(tilt.y, 0.5);
    }
    // Half scale, y flipped: pixel (100, 100) is design (200, 760).
    const std::vector<std::pair<char, Vec2>> expected = {
        {'b', {200, 760}}, {'m', {220, 780}}, {'e', {240, 800}}, {'b', {100, 860}}, {'c', {100, 860}}};
    // A fatal check, because the loop indexes both lists by the expected size.
    ASSERT_EQ(game.touches.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(game.touches[i].first, expected[i].first) << i;
        EXPECT_TRUE(game.touches[i].second.fuzzyEquals(expected[i].second, 0.01f)) << i;
    }
    // Only Escape had a key-up event, and it arrives under the name KEY_BACK.
    EXPECT_EQ(game.released, (std::vector<KeyCode>{KeyCode::KEY_BACK}));
    // Losing focus and being minimised count as one move to the background; focus gained, hidden
    // and shown then add f, b and f.
    EXPECT_EQ(game.life, (std::vector<char>{'b', 'f', 'b', 'f'}));
    Director::reset();
}

// In a landscape window the game sits in a centred portrait frame: clicks map through it,
// a press on the boxes beside it is no touch at all, and keys the shell takes stay its own.
TEST(Input, ClicksMapThroughThePortraitFrameAndShellKeysStayWithTheShell) {
    Director::reset();
    Recorder game;
    std::vector<KeyCode> shellKeys;
    {
        ApplicationConfig config;
        config.headless = true;
        config.width = 1280, config.height = 720;
        // The tallness is bounded between 1.5 and 1.775 times the width. At the full height of 720
        // the frame here is 720 / 1.5 = 480 pixels wide, covering x from 400 to 880.
        config.frameShape = {1.5f, 1.775f};
        config.maxFrames = 2;
        Application app(config);
        ASSERT_TRUE(app.init());
        // Returning true keeps a key from the game. The F12 release is taken as well but not
        // logged, which is why shellKeys holds one entry.
        app.setKeyHook([&shellKeys](KeyCode code, bool pressed) {
            if (code != KeyCode::KEY_F12) return false;
            if (pressed) shellKeys.push_back(code);
            return true;
        });
        // x = 100 lies left of the frame's edge at 400, so no touch begins, and the move and
        // release that follow inside the frame have nothing to continue.
        pushMouse(SDL_MOUSEBUTTONDOWN, 100, 360);  // on the left box
        pushMouse(SDL_MOUSEMOTION, 640, 360);
        pushMouse(SDL_MOUSEBUTTONUP, 640, 360);
        pushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);  // the frame's centre
        pushMouse(SDL_MOUSEBUTTONUP, 400, 0);      // its top-left corner
        pushKey(SDL_KEYDOWN, SDLK_F12);
        pushKey(SDL_KEYUP, SDLK_F12);
        pushKey(SDL_KEYUP, SDLK_ESCAPE);
        EXPECT_EQ(app.run(game), 0);
    }
    // One design unit is 720 / 960 = 0.75 pixel. The centre gives x = (640 - 400) / 0.75 = 320 and
    // y = 960 - 360 / 0.75 = 480; the corner (400, 0) gives (0, 960).
    const std::vector<std::pair<char, Vec2>> expected = {{'b', {320, 480}}, {'e', {0, 960}}};
    ASSERT_EQ(game.touches.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(game.touches[i].first, expected[i].first) << i;
        EXPECT_TRUE(game.touches[i].second.fuzzyEquals(expected[i].second, 0.01f))
            << i << ": " << game.touches[i].second.x << "," << game.touches[i].second.y;
    }
    EXPECT_EQ(shellKeys, (std::vector<KeyCode>{KeyCode::KEY_F12}));
    EXPECT_EQ(game.released, (std::vector<KeyCode>{KeyCode::KEY_BACK}));
    Director::reset();
}

namespace {

// Counts what a paused window does: pictures drawn and frames of game time.
struct CountingNode : Node {
    int draws = 0, updates = 0;
    void draw(Renderer&, const AffineTransform&) override { ++draws; }
    void update(float) override { ++updates; }
};

// A real window on the offscreen driver: the loop that pauses while unfocused is the
// window's. `onBackground` pushes what the desktop sends next, after the loop has read the
// focus loss.
struct WindowGame : Recorder {
    std::function<void()> onBackground;
    RefPtr<CountingNode> counter;
    bool applicationDidFinishLaunching() override {
        Recorder::applicationDidFinishLaunching();
        counter = createRef<CountingNode>();
        counter->scheduleUpdate();
        Director::getInstance()->getRunningScene()->addChild(counter.get());
        return true;
    }
    void applicationDidEnterBackground() override {
        Recorder::applicationDidEnterBackground();
        if (onBackground) std::exchange(onBackground, nullptr)();
    }
};

ApplicationConfig windowConfig(unsigned frames) {
    ApplicationConfig config;
    config.width = 320, config.height = 480;
    config.maxFrames = frames;
    return config;
}

}  // namespace

// A click on an unfocused window once did nothing (a child had to click twice): SDL drops
// the click that focuses a window unless told otherwise, and the loop paused in the
// background must pass it on, whether the desktop sends the focus before the click or after.
TEST(Input, TheClickThatFocusesTheWindowActs) {
    for (const bool focusFirst : {true, false}) {
        Director::reset();
        WindowGame game;
        {
            Application app(windowConfig(3));
            ASSERT_TRUE(app.init());
            EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
            game.onBackground = [focusFirst] {
                if (focusFirst) pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
                pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
                if (!focusFirst) pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
                pushMouse(SDL_MOUSEBUTTONUP, 100, 100);
            };
            pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
            EXPECT_EQ(app.run(game), 0);
        }
        std::string phases;
        for (const auto& t : game.touches) phases += t.first;
        EXPECT_EQ(phases, "be") << (focusFirst ? "focus, then the click" : "the click, then the focus");
    }
    Director::reset();
}

// Unfocused, the game draws nothing; a window moved over it would leave its ghost. An expose
// redraws the still picture, and no game time passes.
TEST(Input, APausedWindowRedrawsItsStillPictureWhenExposed) {
    Director::reset();
    WindowGame game;
    {
        Application app(windowConfig(3));
        ASSERT_TRUE(app.init());
        game.onBackground = [] { pushWindow(SDL_WINDOWEVENT_EXPOSED); };
        pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_EQ(app.run(game), 0);
        ASSERT_TRUE(app.isInBackground());
    }
    EXPECT_EQ(game.counter->updates, 1) << "only the frame before the focus went";
    EXPECT_EQ(game.counter->draws, 2) << "that frame, and the picture again on the expose";
    game.counter = nullptr;
    Director::reset();
}
