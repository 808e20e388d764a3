#include "engine/backend/WindowPlacement.h"

#include <algorithm>

namespace eng {
namespace {
// Share of the usable area a window may take, leaving room for its title bar and borders.
constexpr float kDesktopShare = 0.92f;
}  // namespace

WindowBox placeWindow(int width, int height, const WindowBox& usable) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (usable.width <= 0 || usable.height <= 0) return {-1, -1, width, height};
    const float scale = std::min({1.0f, kDesktopShare * float(usable.width) / float(width),
                                  kDesktopShare * float(usable.height) / float(height)});
    const int w = std::max(1, int(float(width) * scale));
    const int h = std::max(1, int(float(height) * scale));
    return {usable.x + (usable.width - w) / 2, usable.y + (usable.height - h) / 2, w, h};
}

}  // namespace eng
