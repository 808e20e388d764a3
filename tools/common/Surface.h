#pragma once

#include <cairo.h>

#include <string>

namespace tools {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// An owned ARGB32 cairo image (premultiplied alpha), the currency of every image tool.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);
    static Surface adopt(cairo_surface_t* surface);
    static Surface fromPng(const std::string& path);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    int width() const;
    int height() const;
    cairo_surface_t* get() const { return surface_; }
    void writePng(const std::string& path) const;
    // The smallest rectangle holding every pixel that is not fully transparent;
    // a fully transparent image gives a 1 x 1 rectangle at the origin.
    PixelRect opaqueBounds() const;
    // Copies a rectangle of another surface to (x, y), replacing what was there.
    void blit(const Surface& source, const PixelRect& from, int x, int y);

private:
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace tools
