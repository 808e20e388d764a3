#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image;

// Pixels in the renderer's own format: one 32-bit word 0xAARRGGBB a pixel (the devices'
// ARGB8888), rows from the top, not premultiplied. Textures hold these, so an upload is a
// plain copy; Image (RGBA bytes) stays the format of pictures the engine reads and writes.
struct DevicePixels {
    int width = 0, height = 0;
    std::vector<uint32_t> words;

    bool empty() const { return width <= 0 || height <= 0 || words.empty(); }
    size_t bytes() const { return words.size() * sizeof(uint32_t); }
    // True when every pixel is fully opaque.
    bool opaque() const;

    static DevicePixels fromImage(const Image& rgba);
    Image toImage() const;

    // Decodes straight into this format (PNG and the other formats the image library reads).
    // False, with nothing changed, when the file or bytes are unreadable. Safe on any thread.
    bool decodeFile(const std::string& fullPath);
    bool decodeBytes(const uint8_t* data, size_t size);
};

}  // namespace eng
