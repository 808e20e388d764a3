#pragma once

#include <cstdint>
#include <vector>

#include "engine/media/Image.h"

namespace bench {

// One sprite of a seeded scene, in design units (y up, 640 x 960, one pixel per unit).
struct QuadDesc {
    float x, y;
    float size;
    float rotation;      // degrees, clockwise
    float spin;          // degrees per second
    uint8_t r, g, b;
    int cellX, cellY;    // cell of the atlas, in cells
};

struct SceneDesc {
    std::vector<QuadDesc> quads;
    int atlasPixels;     // the atlas is square
    int cellPixels;
};

// count sprites of `size` units, each showing one cell of an atlas of cells x cells.
SceneDesc makeScene(int count, float size, int cellPixels, int cells, uint32_t seed);
// Opaque centre, soft transparent rim in every cell, so blending does real work.
eng::Image makeAtlas(const SceneDesc& scene);

}  // namespace bench
