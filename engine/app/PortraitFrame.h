#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace eng {

// Where a phone-shaped game sits inside a desktop window of any size: the largest frame
// whose shape (height over width) lies in the allowed range, centred, with the rest of the
// window split into boxes (left and right, or above and below). Pixels, y down, whole
// numbers. A range of {0, 0} allows any shape: the frame is the whole window.
struct FrameShapeRange {
    float minHeightOverWidth = 0;
    float maxHeightOverWidth = 0;
    bool constrains() const { return minHeightOverWidth > 0 && maxHeightOverWidth >= minHeightOverWidth; }
};

struct PortraitFrame {
    Rect frame;
    // The uncovered parts of the window, empty when the frame fills it.
    std::vector<Rect> boxes;

    static PortraitFrame fit(Size window, FrameShapeRange range);
    // A window pixel in the frame's own pixels (origin at the frame's top-left).
    Vec2 toFrame(Vec2 windowPixel) const { return windowPixel - frame.origin; }
    bool contains(Vec2 windowPixel) const;
    bool fillsWindow() const { return boxes.empty(); }
};

}  // namespace eng
