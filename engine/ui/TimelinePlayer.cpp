/*
 * Turns elapsed seconds into whole frames and walks the play head through them one by one, so a
 * long step still visits the frames in between. Starts and jumps go through jumpTo, which raises
 * generation_; step, arrive and fireEvents compare it with the number they began with and give up
 * once it differs, which lets a hook restart the player from inside its own call. The events of a
 * start frame wait behind enterPending_ until the next step.
 */
#include "engine/ui/TimelinePlayer.h"

#include <algorithm>

namespace eng::ui {

namespace {
// Sixty steps of 1/60 s in float must count as sixty frames.
constexpr double kFrameSlack = 1e-4;
}  // namespace

int TimelinePlayer::clampFrame(int f) const { return std::clamp(f, 0, desc_->duration); }

void TimelinePlayer::jumpTo(int frame) {
    ++generation_;
    current_ = frame;
    pendingFrames_ = 0;
    if (hooks_.applyFrame) hooks_.applyFrame(frame, true);
}

void TimelinePlayer::gotoFrameAndPlay(int start, int end, bool loop) {
    end_ = clampFrame(end);
    start_ = std::min(clampFrame(start), end_);
    loop_ = loop;
    playing_ = true;
    enterPending_ = true;
    jumpTo(start_);
}

void TimelinePlayer::gotoFrameAndPause(int frame) {
    playing_ = false;
    enterPending_ = false;
    jumpTo(clampFrame(frame));
}

bool TimelinePlayer::play(const std::string& animation, bool loop) {
    for (const AnimationDesc& a : desc_->animations)
        if (a.name == animation) {
            gotoFrameAndPlay(a.start, a.end, loop);
            return true;
        }
    return false;
}

void TimelinePlayer::fireEvents(int frame) {
    if (!hooks_.onEvent) return;
    unsigned generation = generation_;
    auto first = std::lower_bound(desc_->events.begin(), desc_->events.end(), frame,
                                  [](const EventDesc& e, int f) { return e.frame < f; });
    // Walk by index: a hook may start another animation, and then the rest is not ours.
    for (size_t i = size_t(first - desc_->events.begin()); i < desc_->events.size(); ++i) {
        // pause() leaves generation_ alone, so playing_ has to be tested as well.
        if (desc_->events[i].frame != frame || generation != generation_ || !playing_) return;
        hooks_.onEvent(desc_->events[i].name);
    }
}

bool TimelinePlayer::arrive(int frame, bool jump, unsigned generation) {
    if (hooks_.applyFrame) hooks_.applyFrame(frame, jump);
    if (generation != generation_) return false;
    fireEvents(frame);
    if (generation != generation_ || !playing_) return false;
    if (frame != end_) return true;
    if (hooks_.onLastFrame) hooks_.onLastFrame();
    if (generation != generation_ || !playing_) return false;
    // Cleared only after the hook, which therefore still sees isPlaying() as true.
    if (!loop_) playing_ = false;
    return loop_;
}

void TimelinePlayer::step(float dt) {
    if (!playing_) return;
    unsigned generation = generation_;
    if (enterPending_) {
        // Cleared before the hooks run: one that calls gotoFrameAndPlay sets it again, and that
        // must survive.
        enterPending_ = false;
        fireEvents(current_);
        if (generation != generation_ || !playing_) return;
        if (current_ == end_) {
            if (hooks_.onLastFrame) hooks_.onLastFrame();
            if (generation != generation_ || !playing_) return;
            if (!loop_) {
                playing_ = false;
                return;
            }
        }
    }
    pendingFrames_ += double(dt) * kTimelineFps * speed_ * desc_->speed;
    while (pendingFrames_ >= 1.0 - kFrameSlack) {
        // The slack admits 0.99995, which would leave a negative remainder without the max.
        pendingFrames_ = std::max(0.0, pendingFrames_ - 1.0);
        // The end frame keeps its full time: looping over 10 to 12 shows 10, 11, 12, 10. Resuming
        // after a finished run also restarts here.
        bool restart = current_ >= end_;
        current_ = restart ? start_ : current_ + 1;
        if (!arrive(current_, restart, generation)) return;
    }
}

}  // namespace eng::ui
