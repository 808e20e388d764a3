/*
 * Drives one scroll axis with made-up timestamps and fixed frame steps, so no real clock is
 * involved. A test drags, ends the drag to hand over the measured speed, then updates until the
 * axis rests and checks where it stopped. Offsets are compared against the 0 to 600 range that
 * listAxis sets.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollAxis.h"

using eng::ui::ScrollAxis;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Content 1000 high in a 400 high view: offsets from 0 (top shown) to 600 (bottom shown).
ScrollAxis listAxis() {
    ScrollAxis a;
    a.setBounds(0, 600);
    return a;
}

// Drags by `perFrame` for `frames` frames starting at `t`, returns the time after.
double drag(ScrollAxis& a, double t, float perFrame, int frames) {
    a.beginDrag(t);
    for (int i = 0; i < frames; ++i) {
        t += kFrame;
        a.dragBy(perFrame, t);
    }
    return t;
}

// The frame cap, 10 seconds by default, keeps an axis that never rests from hanging the test.
void settle(ScrollAxis& a, int frames = 600) {
    for (int i = 0; i < frames && a.isMoving(); ++i) a.update(kFrame);
}

}  // namespace

TEST(ScrollAxis, FlickCarriesOnAndSlowsDown) {
    ScrollAxis a = listAxis();
    // Six frames of 5 give offset 30, and 5 per 1/60 second is the speed of 300 expected after
    // release.
    double t = drag(a, 0, 5, 6);
    EXPECT_FLOAT_EQ(a.getOffset(), 30);
    a.endDrag(t);
    EXPECT_NEAR(a.getVelocity(), 300, 1);
    a.update(kFrame);
    EXPECT_GT(a.getOffset(), 30);
    settle(a);
    EXPECT_FALSE(a.isMoving());
    EXPECT_GT(a.getOffset(), 100);
    EXPECT_LT(a.getOffset(), 600);
}

TEST(ScrollAxis, ResistsPastTheEndsAndBouncesBack) {
    ScrollAxis a = listAxis();
    double t = drag(a, 0, -10, 10);
    EXPECT_FLOAT_EQ(a.getOffset(), -50);  // half of the finger's way past the top
    a.endDrag(t + 0.5);                   // finger rested: no flick
    EXPECT_TRUE(a.isMoving());
    settle(a);
    EXPECT_FLOAT_EQ(a.getOffset(), 0);

    a.jumpTo(600);
    // Unlike the first drag, this one is released at once, so the bounce must also absorb a flick
    // of 2400 per second.
    t = drag(a, 10, 40, 5);
    a.endDrag(t);
    settle(a);
    EXPECT_FLOAT_EQ(a.getOffset(), 600);
}

TEST(ScrollAxis, WithoutBounceStaysInRange) {
    ScrollAxis a = listAxis();
    a.setBounceEnabled(false);
    double t = drag(a, 0, -10, 10);
    EXPECT_FLOAT_EQ(a.getOffset(), 0);
    // The drag covers 300 of the 600, and the flick carries the rest and must stop dead at the
    // end.
    t = drag(a, t, 100, 3);
    a.endDrag(t);
    settle(a);
    EXPECT_FLOAT_EQ(a.getOffset(), 600);
}

TEST(ScrollAxis, ScrollToEasesToTheTargetInTime) {
    ScrollAxis a = listAxis();
    // The target 900 is cut to 600. After 15 of 30 frames the offset is already past 300, so the
    // easing starts fast.
    a.scrollTo(900, 0.5f);
    for (int i = 0; i < 15; ++i) a.update(kFrame);
    EXPECT_GT(a.getOffset(), 300);
    EXPECT_LT(a.getOffset(), 600);
    // One frame more than the half second needs, to allow for rounding in the summed frame times.
    for (int i = 0; i < 16; ++i) a.update(kFrame);
    EXPECT_FLOAT_EQ(a.getOffset(), 600);
    EXPECT_FALSE(a.isMoving());
}
