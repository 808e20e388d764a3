#pragma once

#include <vector>

#include "common/Surface.h"

namespace tools {

struct PackResult {
    int width = 0, height = 0;
    std::vector<PixelRect> places;  // one per input size, in input order
};

// Packs rectangles without rotating them into the smallest sheet it finds: it tries a
// range of sheet widths with a max-rects packer (best short side fit) and keeps the
// least area. `padding` transparent pixels separate neighbours.
PackResult packRects(const std::vector<PixelRect>& sizes, int padding, int maxSide);

}  // namespace tools
