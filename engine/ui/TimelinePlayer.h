#pragma once

#include <functional>
#include <string>

#include "engine/ui/LayoutDesc.h"

namespace eng::ui {

// The play head of a timeline, apart from any node: which frame is shown, which range plays,
// when events and the last-frame call fire. Time comes only through step(dt).
//
// A play head that plays [start, end]:
//   - shows `start` at once (applyFrame with jump = true); the events of `start` fire on the
//     next step;
//   - then moves one frame per 1/60 s (times speed), firing each frame's events in file order;
//   - on arriving at `end` calls lastFrame once; looping goes on from `start` (a jump),
//     otherwise it stops there.
// Hooks may start, pause or stop the play head; the rest of that step is then dropped.
class TimelinePlayer {
public:
    struct Hooks {
        std::function<void(int frame, bool jump)> applyFrame;
        std::function<void(const std::string& event)> onEvent;
        std::function<void()> onLastFrame;
    };

    explicit TimelinePlayer(const TimelineDesc& desc) : desc_(&desc) {}
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Out-of-range frames are clamped to [0, duration]; a start after the end starts at the end.
    void gotoFrameAndPlay(int start, int end, bool loop);
    void gotoFrameAndPlay(int start, bool loop) { gotoFrameAndPlay(start, desc_->duration, loop); }
    void gotoFrameAndPause(int frame);
    // False when the timeline has no animation of that name (nothing changes then).
    bool play(const std::string& animation, bool loop);
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }

    void step(float dt);

    int getCurrentFrame() const { return current_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    int getDuration() const { return desc_->duration; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    void setTimeSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    float getTimeSpeed() const { return speed_; }

private:
    int clampFrame(int f) const;
    void jumpTo(int frame);
    void fireEvents(int frame);
    // Returns false when hooks changed the play head, so the caller must stop.
    bool arrive(int frame, bool jump, unsigned generation);

    const TimelineDesc* desc_;
    Hooks hooks_;
    int current_ = 0, start_ = 0, end_ = 0;
    bool loop_ = false, playing_ = false, enterPending_ = false;
    double pendingFrames_ = 0;
    float speed_ = 1.0f;
    unsigned generation_ = 0;
};

}  // namespace eng::ui
