#include "engine/app/PortraitFrame.h"

#include <algorithm>
#include <cmath>

namespace eng {

PortraitFrame PortraitFrame::fit(Size window, FrameShapeRange range) {
    const float w = std::max(0.0f, std::floor(window.width));
    const float h = std::max(0.0f, std::floor(window.height));
    PortraitFrame out;
    out.frame = {0, 0, w, h};
    if (!range.constrains() || w <= 0 || h <= 0) return out;
    const float shape = h / w;
    if (shape < range.minHeightOverWidth) {
        // Too wide: full height, pillar boxes. Rounding down keeps the shape inside the range.
        const float fw = std::max(1.0f, std::floor(h / range.minHeightOverWidth));
        const float x = std::floor((w - fw) / 2);
        out.frame = {x, 0, fw, h};
        out.boxes = {{0, 0, x, h}, {x + fw, 0, w - x - fw, h}};
    } else if (shape > range.maxHeightOverWidth) {
        // Too tall: full width, boxes above and below.
        const float fh = std::max(1.0f, std::floor(w * range.maxHeightOverWidth));
        const float y = std::floor((h - fh) / 2);
        out.frame = {0, y, w, fh};
        out.boxes = {{0, 0, w, y}, {0, y + fh, w, h - y - fh}};
    }
    // A box narrower than a pixel is nothing to fill.
    std::erase_if(out.boxes, [](const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; });
    return out;
}

bool PortraitFrame::contains(Vec2 p) const {
    return p.x >= frame.getMinX() && p.x < frame.getMaxX() && p.y >= frame.getMinY() && p.y < frame.getMaxY();
}

}  // namespace eng
