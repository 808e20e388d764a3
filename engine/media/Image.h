#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// RGBA8 pixels, rows from the top, not premultiplied. Decoding and encoding live in the
// backend (PNG through the image library).
class Image {
public:
    bool initWithFile(const std::string& fullPath);
    bool initWithBytes(const uint8_t* data, size_t size);
    bool initWithRGBA(int width, int height, std::vector<uint8_t> rgba);
    bool saveToPNG(const std::string& fullPath) const;
    // The PNG file's bytes in `out`, for a caller that writes them its own way (atomically).
    bool encodePNG(std::string& out) const;
    // Frees what the image library keeps for the calling thread (its last error message);
    // a worker thread that decoded pictures calls it before it ends.
    static void releaseThreadState();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Pixel at (x, y) from the top-left, as 0xRRGGBBAA; 0 outside.
    uint32_t pixelAt(int x, int y) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace eng
