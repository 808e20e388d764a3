#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace eng {

// A rectangle of one colour blended over the software renderer's 32-bit RGB target, the dim
// panel behind every dialog. SDL fills it a pixel at a time (about 3 ms for the whole
// 640x1136 frame headless); this loop gives the same pixels and the compiler vectorises it
// (bench/frames, the dialog rows; tests/engine/backend/BlendFillTest.cpp holds it to SDL's
// pixels). `pitch` is in pixels.
void blendFillRGB888(uint32_t* pixels, int pitch, int width, int height, Color4B color);

}  // namespace eng
