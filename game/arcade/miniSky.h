#pragma once

namespace eng {
class Node;
struct Vec2;
}  // namespace eng

// The games' sky: a narrow picture of a vertical gradient laid side by side at its own size
// up to the given width. One sprite stretched across instead would be drawn by the software
// renderer's triangle path, five times slower a pixel than the blit its unscaled tiles get.
namespace miniSky {
void addTo(eng::Node* parent, const char* file, float width, eng::Vec2 centre, int zOrder);
}
