#pragma once

#include <cstdint>
#include <vector>

#include "engine/media/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Texture2D.h"

namespace testpics {

// Colours as 0xRRGGBBAA.
inline constexpr uint32_t kBlack = 0x000000ff, kWhite = 0xffffffff, kRed = 0xff0000ff, kGreen = 0x00ff00ff,
                           kBlue = 0x0000ffff;

// A texture of w x h pixels filled by colourAt(x, y) -> 0xRRGGBBAA (y from the top).
template <class F>
eng::Texture2D* makeTexture(int w, int h, F colourAt) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colourAt(x, y);
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
        }
    eng::Image image;
    image.initWithRGBA(w, h, std::move(px));
    return eng::Texture2D::createWithImage(image);
}

inline eng::Texture2D* solidTexture(int w, int h, uint32_t rgba) {
    return makeTexture(w, h, [rgba](int, int) { return rgba; });
}

// The picture's pixel under a design point.
inline uint32_t at(const eng::Image& picture, eng::Vec2 design) {
    const eng::Vec2 p = eng::Director::getInstance()->convertToFrame(design);
    return picture.pixelAt(int(p.x), int(p.y));
}

}  // namespace testpics
