/*
 * Runs placeWindow over a table of requested sizes and usable areas, comparing the exact box and
 * then checking that it lies inside the area.
 */
#include <gtest/gtest.h>

#include "engine/backend/WindowPlacement.h"

using namespace eng;

// --window-size 3000x3000 once opened at (-539,-940), its title bar off the screen: a window
// keeps its shape, takes at most 92% of the usable area and sits in its middle.
TEST(WindowPlacement, ShrinksToTheUsableAreaKeepingTheShapeAndCentresInIt) {
    const WindowBox fullHd{0, 0, 1920, 1080};
    const WindowBox belowTopPanel{0, 32, 1920, 1048};
    const WindowBox secondDisplay{1920, 0, 1280, 1024};
    // Fractions are cut off. For 640 x 1136 on 1920 x 1080, 92% of the height is 993.6, a scale of
    // about 0.8747, giving 559 x 993; centring gives x = (1920 - 559) / 2 = 680 and y = 43. An
    // area's own origin is added last: below the panel, y = 32 + (1048 - 964) / 2 = 74.
    struct Case {
        const char* what;
        int width, height;
        WindowBox usable, expected;
    } cases[] = {
        {"fits: unchanged, centred", 640, 960, fullHd, {640, 60, 640, 960}},
        {"too tall: the height limits", 640, 1136, fullHd, {680, 43, 559, 993}},
        {"too big both ways: the height limits", 3000, 3000, fullHd, {463, 43, 993, 993}},
        {"too wide: the width limits", 4000, 1000, fullHd, {77, 319, 1766, 441}},
        {"a top panel: centred below it", 640, 1136, belowTopPanel, {688, 74, 543, 964}},
        {"another display's area: centred there", 3000, 3000, secondDisplay, {2089, 41, 942, 942}},
        {"no display known: size kept, position left to the window manager", 3000, 3000, {}, {-1, -1, 3000, 3000}},
        {"a degenerate size becomes one pixel", 0, -5, fullHd, {959, 539, 1, 1}},
    };
    for (const Case& c : cases) {
        const WindowBox got = placeWindow(c.width, c.height, c.usable);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.x << "," << got.y << " " << got.width << "x"
                                   << got.height;
        // The empty area stands for no known display, where the position is -1, -1 and there are
        // no bounds to hold.
        if (c.usable.width > 0) {
            EXPECT_GE(got.x, c.usable.x) << c.what;
            EXPECT_GE(got.y, c.usable.y) << c.what;
            EXPECT_LE(got.x + got.width, c.usable.x + c.usable.width) << c.what;
            EXPECT_LE(got.y + got.height, c.usable.y + c.usable.height) << c.what;
        }
    }
}
