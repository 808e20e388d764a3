/*
 * Drains SDL's event queue and turns each event the engine cares about into zero or more
 * InputEvents, appended in arrival order. A translator built for a single poll does the
 * conversion, while the button state, the last pointer position and the held arrows live in
 * SdlInput, so a press in one poll pairs with a release in a later one. Losing focus ends a
 * running press before the background event goes out.
 */
#include "engine/backend/SdlInput.h"

#include <SDL.h>

#include <iterator>

namespace eng {
namespace {

struct KeyMapping {
    SDL_Keycode sdl;
    KeyCode code;
};

// Keys forwarded to keyboard listeners; letters and digits follow by range below.
constexpr KeyMapping kKeys[] = {
    {SDLK_ESCAPE, KeyCode::KEY_BACK},          {SDLK_AC_BACK, KeyCode::KEY_BACK},
    {SDLK_MENU, KeyCode::KEY_MENU},            {SDLK_RETURN, KeyCode::KEY_ENTER},
    {SDLK_SPACE, KeyCode::KEY_SPACE},          {SDLK_BACKSPACE, KeyCode::KEY_BACKSPACE},
    {SDLK_TAB, KeyCode::KEY_TAB},              {SDLK_LEFT, KeyCode::KEY_LEFT_ARROW},
    {SDLK_RIGHT, KeyCode::KEY_RIGHT_ARROW},    {SDLK_UP, KeyCode::KEY_UP_ARROW},
    {SDLK_DOWN, KeyCode::KEY_DOWN_ARROW},      {SDLK_LSHIFT, KeyCode::KEY_SHIFT},
    {SDLK_RSHIFT, KeyCode::KEY_SHIFT},         {SDLK_LCTRL, KeyCode::KEY_CTRL},
    {SDLK_RCTRL, KeyCode::KEY_CTRL},           {SDLK_LALT, KeyCode::KEY_ALT},
    {SDLK_RALT, KeyCode::KEY_ALT},
};

// Bit per arrow key and the tilt it adds while held.
struct ArrowTilt {
    SDL_Keycode sdl;
    int dx, dy;
};
constexpr ArrowTilt kArrows[] = {{SDLK_LEFT, -1, 0}, {SDLK_RIGHT, 1, 0}, {SDLK_UP, 0, 1}, {SDLK_DOWN, 0, -1}};

// The three ranges rely on KeyCode listing letters, digits and F1 to F12 consecutively, as SDL
// does: SDLK_c is 2 past SDLK_a, so it becomes KEY_A + 2. Unmapped keys give KEY_NONE, which key()
// drops.
KeyCode keyFor(SDL_Keycode sdl) {
    if (sdl >= SDLK_a && sdl <= SDLK_z) return KeyCode(int(KeyCode::KEY_A) + (sdl - SDLK_a));
    if (sdl >= SDLK_0 && sdl <= SDLK_9) return KeyCode(int(KeyCode::KEY_0) + (sdl - SDLK_0));
    if (sdl >= SDLK_F1 && sdl <= SDLK_F12) return KeyCode(int(KeyCode::KEY_F1) + (sdl - SDLK_F1));
    for (const KeyMapping& k : kKeys)
        if (k.sdl == sdl) return k.code;
    return KeyCode::KEY_NONE;
}

}  // namespace

// Holds references to the caller's vector and the SdlInput, so it must not outlive the poll that
// made it.
struct SdlInput::Translator {
    SdlInput& self;
    std::vector<InputEvent>& out;
    float ratio;

    Vec2 pixel(int x, int y) const { return {float(x) * ratio, float(y) * ratio}; }

    // Events go out only when the state changes: after leave() has cancelled a press, the late
    // button-up finds pressed_ false and yields no second ending.
    void mouseButton(const SDL_MouseButtonEvent& e, bool down) {
        if (e.button != SDL_BUTTON_LEFT) return;
        const Vec2 p = pixel(e.x, e.y);
        if (down && !self.pressed_) out.push_back(PointerPressed{p});
        if (!down && self.pressed_) out.push_back(PointerReleased{p});
        self.pressed_ = down;
        self.lastPixel_ = p;
    }

    void mouseMotion(const SDL_MouseMotionEvent& e) {
        if (!self.pressed_) return;
        self.lastPixel_ = pixel(e.x, e.y);
        out.push_back(PointerMoved{self.lastPixel_});
    }

    void arrows(SDL_Keycode sdl, bool down) {
        for (size_t i = 0; i < std::size(kArrows); ++i) {
            if (kArrows[i].sdl != sdl) continue;
            // An entry's index in kArrows is its bit: left 1, right 2, up 4, down 8.
            const unsigned bit = 1u << i;
            const unsigned held = down ? (self.arrowsHeld_ | bit) : (self.arrowsHeld_ & ~bit);
            if (held == self.arrowsHeld_) return;
            self.arrowsHeld_ = held;
            int x = 0, y = 0;
            // The sum is rebuilt from all held keys, so opposite arrows cancel out: right and up
            // (bits 6) give 0.5, 0.5, and adding left leaves 0, 0.5.
            for (size_t j = 0; j < std::size(kArrows); ++j)
                if (held & (1u << j)) x += kArrows[j].dx, y += kArrows[j].dy;
            out.push_back(TiltChanged{x * kTiltPerKey, y * kTiltPerKey});
        }
    }

    void key(const SDL_KeyboardEvent& e, bool down) {
        // Auto-repeat would otherwise report a held key as pressed again and again.
        if (e.repeat) return;
        arrows(e.keysym.sym, down);
        const KeyCode code = keyFor(e.keysym.sym);
        if (code != KeyCode::KEY_NONE) out.push_back(KeyChanged{code, down});
    }

    void leave() {
        // Window events carry no pointer position, so the cancel uses the last one stored, already
        // in frame pixels.
        if (self.pressed_) out.push_back(PointerCancelled{self.lastPixel_});
        self.pressed_ = false;
        out.push_back(WentToBackground{});
    }

    void window(const SDL_WindowEvent& e) {
        switch (e.event) {
        // SDL sends SIZE_CHANGED for resizes by the user and by the program alike, so RESIZED
        // needs no case.
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.push_back(FrameResized{}); break;
        case SDL_WINDOWEVENT_EXPOSED: out.push_back(FrameExposed{}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: leave(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: out.push_back(CameToForeground{}); break;
        default: break;
        }
    }

    void translate(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: out.push_back(QuitRequested{}); break;
        case SDL_MOUSEBUTTONDOWN: mouseButton(e.button, true); break;
        case SDL_MOUSEBUTTONUP: mouseButton(e.button, false); break;
        case SDL_MOUSEMOTION: mouseMotion(e.motion); break;
        case SDL_KEYDOWN: key(e.key, true); break;
        case SDL_KEYUP: key(e.key, false); break;
        case SDL_WINDOWEVENT: window(e.window); break;
        case SDL_APP_WILLENTERBACKGROUND: leave(); break;
        case SDL_APP_DIDENTERFOREGROUND: out.push_back(CameToForeground{}); break;
        default: break;
        }
    }
};

// Events are appended without clearing out, and one pixelRatio applies to the whole batch, even
// past a resize in it.
void SdlInput::poll(std::vector<InputEvent>& out, float pixelRatio) {
    Translator t{*this, out, pixelRatio};
    SDL_Event e;
    while (SDL_PollEvent(&e)) t.translate(e);
}

}  // namespace eng
