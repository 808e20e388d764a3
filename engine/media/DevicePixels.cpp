/*
 * Converts pictures pixel by pixel between Image's RGBA bytes and the renderer's ARGB words, in
 * both directions.
 */
#include "engine/media/DevicePixels.h"

#include "engine/media/Image.h"

namespace eng {

bool DevicePixels::opaque() const {
    for (uint32_t w : words)
        if ((w >> 24) != 0xff) return false;
    // With no pixels the loop finds nothing to reject, so emptiness must be turned into false
    // here.
    return !empty();
}

DevicePixels DevicePixels::fromImage(const Image& rgba) {
    DevicePixels out;
    if (rgba.empty()) return out;
    out.width = rgba.width();
    out.height = rgba.height();
    out.words.resize(size_t(out.width) * size_t(out.height));
    const uint8_t* p = rgba.pixels().data();
    for (uint32_t& w : out.words) {
        // Bytes 11 22 33 44 (hex) become 0x44112233; shifting keeps this independent of
        // endianness.
        w = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        p += 4;
    }
    return out;
}

Image DevicePixels::toImage() const {
    Image out;
    if (empty()) return out;
    std::vector<uint8_t> rgba(words.size() * 4);
    uint8_t* p = rgba.data();
    for (uint32_t w : words) {
        *p++ = uint8_t(w >> 16), *p++ = uint8_t(w >> 8), *p++ = uint8_t(w), *p++ = uint8_t(w >> 24);
    }
    // If words doesn't hold width * height entries, this call refuses the buffer and out stays
    // empty.
    out.initWithRGBA(width, height, std::move(rgba));
    return out;
}

}  // namespace eng
