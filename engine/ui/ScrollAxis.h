#pragma once

#include <deque>

namespace eng::ui {

// One axis of finger scrolling, apart from nodes: the offset of the content, dragging with
// resistance past the ends, inertia after a flick, and the bounce back into range. Times are
// seconds of the caller's clock; update(dt) moves the content when no finger holds it.
class ScrollAxis {
public:
    // Offsets the content may rest at: [minOffset, maxOffset].
    void setBounds(float minOffset, float maxOffset);
    float getMinOffset() const { return min_; }
    float getMaxOffset() const { return max_; }
    void setBounceEnabled(bool bounce) { bounce_ = bounce; }
    bool isBounceEnabled() const { return bounce_; }

    float getOffset() const { return offset_; }
    // Puts the content at `offset` (clamped) and stops any motion.
    void jumpTo(float offset);
    // Moves the content to `offset` (clamped) in `seconds`, easing out.
    void scrollTo(float offset, float seconds);

    void beginDrag(double now);
    void dragBy(float delta, double now);
    void endDrag(double now);

    void update(float dt);

    bool isDragging() const { return dragging_; }
    bool isMoving() const { return dragging_ || velocity_ != 0 || autoScrolling_ || outOfBounds(); }
    float getVelocity() const { return velocity_; }

private:
    bool outOfBounds() const { return offset_ < min_ || offset_ > max_; }
    float nearestBound() const { return offset_ < min_ ? min_ : max_; }
    float clamp(float v) const { return v < min_ ? min_ : (v > max_ ? max_ : v); }
    void updateInertia(float dt);
    void updateBounceBack(float dt);
    void updateAutoScroll(float dt);

    struct Sample {
        double time;
        float delta;
    };

    float min_ = 0, max_ = 0, offset_ = 0;
    bool bounce_ = true, dragging_ = false;
    float velocity_ = 0;
    std::deque<Sample> samples_;
    bool autoScrolling_ = false;
    float autoFrom_ = 0, autoTo_ = 0, autoDuration_ = 0, autoElapsed_ = 0;
};

}  // namespace eng::ui
