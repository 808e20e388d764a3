#pragma once

#include <functional>
#include <optional>

#include "engine/base/Types.h"

class BaseLayer;
class BaseNode;

// How a dialog's frame (its layout's "Sprite_Kuang") comes and goes, and the guard that lets
// it go once: a second close (back during the fly-out, a tap on another button, a time-out
// during the win's wait) does nothing, so nothing is removed or reported twice.
// A frame that flew in from a point goes back to it while the shade ("Panel_Parent") clears;
// one that popped up shrinks where it stands.
class DialogFlight {
public:
    static constexpr float kFlySeconds = 0.5f;

    // Grows the frame from nothing where it stands.
    void popIn(BaseNode* layout);
    // Flies the frame, growing, from `from` to `to` (window points; without `to`, to where the
    // frame stands) while the shade darkens.
    void flyIn(BaseNode* layout, eng::Vec2 from, std::optional<eng::Vec2> to = std::nullopt);

    struct Close {
        float delay = 0;  // the frame stays this long before it goes
        float seconds = kFlySeconds;
    };
    // Takes the frame away, then calls `done` if the dialog is still there (without one, the
    // dialog is removed). Without a frame, `done` comes after the delay alone, at once when
    // there is none. False when the dialog was already closing: the caller does nothing more.
    bool close(BaseLayer* dialog, BaseNode* layout, Close how, std::function<void()> done);
    // Shrinks or flies back at once, then removes the dialog.
    bool close(BaseLayer* dialog, BaseNode* layout);

    bool isClosing() const { return closing_; }
    // onCreate of a dialog made again: it may close again.
    void reopen() { closing_ = false; }

private:
    eng::Vec2 origin_;
    bool flewIn_ = false;
    bool closing_ = false;
};
