#pragma once

#include "engine/scene/Renderer.h"

namespace eng {

// The software renderer blits a quad only when it is axis-aligned at whole pixels drawn at
// one texel per pixel; anything else goes through its triangle rasteriser, about 5x slower a
// pixel. Sprites usually miss the blit by float noise (149.999985 against 150.00003) or by a
// fractional position (313.6), and the blit rounds to whole pixels anyway, so such quads are
// moved onto the pixel grid: the title's idle frame went from 4.4 ms to 1.4 ms headless
// (bench/title, "title steady frame").
//
// Corners in the order bottom-left, bottom-right, top-left, top-right, in device pixels.
// texWidth/texHeight are the texture's pixels (0 for an untextured quad). A quad is snapped
// when its edges are within kPixelSnapTolerance of the axes, its size is within it of whole
// pixels and, when textured, each pixel shows one texel; then it moves by at most half a pixel
// and keeps its size. Rotated quads and quads scaled between pixels are left as they are, so
// their motion stays smooth. True when the quad was changed.
constexpr float kPixelSnapTolerance = 0.01f;
bool snapQuadToPixels(Vertex quad[4], int texWidth, int texHeight);

}  // namespace eng
