#include <gtest/gtest.h>

#include "engine/app/PortraitFrame.h"
#include "engine/scene/Director.h"

using eng::PortraitFrame;
using eng::Rect;

namespace {
constexpr eng::FrameShapeRange kPhone{960.0f / 640.0f, 1136.0f / 640.0f};
}

// Window size -> the frame the game gets and the boxes around it.
TEST(PortraitFrame, LargestPhoneShapeThatFitsCentred) {
    struct Case {
        float w, h;
        Rect frame;
        size_t boxes;
    };
    const Case cases[] = {
        {640, 1136, {0, 0, 640, 1136}, 0},     // the tall phone shape itself
        {640, 960, {0, 0, 640, 960}, 0},       // the short one
        {700, 1200, {0, 0, 700, 1200}, 0},     // any shape in between fills the window
        {1280, 720, {400, 0, 480, 720}, 2},    // landscape: pillar boxes
        {1920, 1080, {600, 0, 720, 1080}, 2},  // 16:9 fullscreen
        {1280, 1024, {299, 0, 682, 1024}, 2},  // 5:4, rounded so the shape stays in range
        {400, 1000, {0, 145, 400, 710}, 2},    // taller than any phone: boxes above and below
        {1, 1, {0, 0, 1, 1}, 0},               // too small to box: the whole pixel
    };
    for (const Case& c : cases) {
        PortraitFrame f = PortraitFrame::fit({c.w, c.h}, kPhone);
        EXPECT_EQ(f.frame, c.frame) << c.w << "x" << c.h;
        EXPECT_EQ(f.boxes.size(), c.boxes) << c.w << "x" << c.h;
        const float shape = f.frame.size.height / f.frame.size.width;
        if (c.boxes) {
            EXPECT_GE(shape, kPhone.minHeightOverWidth) << c.w << "x" << c.h;
            EXPECT_LE(shape, kPhone.maxHeightOverWidth) << c.w << "x" << c.h;
        }
        float covered = f.frame.size.width * f.frame.size.height;
        for (const Rect& box : f.boxes) covered += box.size.width * box.size.height;
        EXPECT_FLOAT_EQ(covered, c.w * c.h) << "frame and boxes tile the window " << c.w << "x" << c.h;
    }
}

TEST(PortraitFrame, WithoutARangeTheFrameIsTheWindow) {
    PortraitFrame f = PortraitFrame::fit({1280, 720}, {});
    EXPECT_EQ(f.frame, Rect(0, 0, 1280, 720));
    EXPECT_TRUE(f.fillsWindow());
}

// A click in the window lands on the design point under it, whatever the boxes.
TEST(PortraitFrame, TouchesMapThroughTheFrameToDesignPoints) {
    struct Case {
        float w, h;
        eng::Vec2 click, design;
        bool inside;
    };
    const Case cases[] = {
        {1280, 720, {400, 0}, {0, 960}, true},      // the frame's top-left corner
        {1280, 720, {640, 360}, {320, 480}, true},  // the centre
        {1280, 720, {879, 719}, {638.667f, 1.333f}, true},
        {1280, 720, {100, 360}, {}, false},  // on a pillar box
        {400, 1000, {200, 145}, {320, 1136}, true},
        {400, 1000, {200, 50}, {}, false},  // above the frame
    };
    for (const Case& c : cases) {
        PortraitFrame f = PortraitFrame::fit({c.w, c.h}, kPhone);
        EXPECT_EQ(f.contains(c.click), c.inside) << c.click.x << "," << c.click.y;
        if (!c.inside) continue;
        eng::Director::reset();
        eng::Director* d = eng::Director::getInstance();
        d->setFrameSize(f.frame.size);
        d->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::FIXED_WIDTH);
        eng::Vec2 p = d->convertToDesign(f.toFrame(c.click));
        EXPECT_NEAR(p.x, c.design.x, 0.01f) << c.w << "x" << c.h << " click " << c.click.x << "," << c.click.y;
        EXPECT_NEAR(p.y, c.design.y, 0.01f) << c.w << "x" << c.h << " click " << c.click.x << "," << c.click.y;
    }
    eng::Director::reset();
}
