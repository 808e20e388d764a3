/*
 * Builds the input that both sides of the render benchmark draw: seeded random quads and the atlas
 * they sample, whose side makeScene stores as cellPixels * cells for makeAtlas to read back.
 */
#include "BenchScene.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {

SceneDesc makeScene(int count, float size, int cellPixels, int cells, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(0, 640), y(0, 960), angle(0, 360), spin(-180, 180);
    std::uniform_int_distribution<int> channel(64, 255), cell(0, cells - 1);
    SceneDesc scene{{}, cellPixels * cells, cellPixels};
    scene.quads.reserve(size_t(count));
    // Braced initialisers are evaluated left to right, so reordering these fields changes the
    // scene that a seed gives.
    for (int i = 0; i < count; ++i)
        scene.quads.push_back({x(rng), y(rng), size, angle(rng), spin(rng), uint8_t(channel(rng)),
                               uint8_t(channel(rng)), uint8_t(channel(rng)), cell(rng), cell(rng)});
    return scene;
}

eng::Image makeAtlas(const SceneDesc& scene) {
    const int n = scene.atlasPixels, c = scene.cellPixels;
    std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = float(x % c) + 0.5f - float(c) / 2, dy = float(y % c) + 0.5f - float(c) / 2;
            const float edge = std::sqrt(dx * dx + dy * dy) / (float(c) / 2);
            uint8_t* p = &px[(size_t(y) * size_t(n) + size_t(x)) * 4];
            p[0] = uint8_t(255 - (x * 3) % 128), p[1] = uint8_t(200 + (y % 56)), p[2] = 255;
            // edge is about 0 at a cell's centre and 1 at the middle of its side, so alpha is full
            // up to 0.6, about 153 at the side's middle and about 47 in the corners.
            p[3] = uint8_t(std::clamp(1.6f - edge, 0.0f, 1.0f) * 255);
        }
    eng::Image image;
    image.initWithRGBA(n, n, std::move(px));
    return image;
}

}  // namespace bench
