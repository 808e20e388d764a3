/*
 * Wraps one cairo image surface in a move-only owner and adds PNG reading and writing, a search
 * for the visible area and a pixel copy. The pointer is null in a default-made or moved-from
 * object, and the destructor and move assignment test for that. When cairo fails to create, read
 * or write an image, a std::runtime_error is thrown.
 */
#include "common/Surface.h"

#include <stdexcept>
#include <utility>

#include "common/TextFile.h"

namespace tools {

Surface::Surface(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " image");
}

// Takes over the caller's reference without adding one, so the caller must not destroy the surface
// afterwards.
Surface Surface::adopt(cairo_surface_t* surface) {
    Surface s;
    s.surface_ = surface;
    return s;
}

Surface Surface::fromPng(const std::string& path) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        throw std::runtime_error("cannot read PNG " + path);
    }
    return adopt(png);
}

Surface::Surface(Surface&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    // Without this test a self-move would destroy the surface and keep the dangling pointer.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

Surface::~Surface() {
    if (surface_) cairo_surface_destroy(surface_);
}

int Surface::width() const { return cairo_image_surface_get_width(surface_); }
int Surface::height() const { return cairo_image_surface_get_height(surface_); }

void Surface::writePng(const std::string& path) const {
    makeParentDirs(path);
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write PNG " + path);
}

PixelRect Surface::opaqueBounds() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    int minX = width(), minY = height(), maxX = -1, maxY = -1;
    for (int y = 0; y < height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width(); ++x) {
            // Alpha is the top byte of a native-endian ARGB32 word.
            if ((row[x] >> 24) == 0) continue;
            if (x < minX) minX = x;
            if (x > maxX) maxX = x;
            if (y < minY) minY = y;
            // Rows are visited downwards, so the latest hit is the lowest.
            maxY = y;
        }
    }
    if (maxX < 0) return {0, 0, 1, 1};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void Surface::blit(const Surface& source, const PixelRect& from, int x, int y) {
    cairo_t* cr = cairo_create(surface_);
    // SOURCE copies transparent pixels too; cairo's default operator would blend them over the old
    // content.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Shifts the source so that its pixel (from.x, from.y) lands on (x, y): copying from (10,20)
    // to (100,50) puts the origin at (90,30).
    cairo_set_source_surface(cr, source.get(), x - from.x, y - from.y);
    cairo_rectangle(cr, x, y, from.w, from.h);
    cairo_fill(cr);
    cairo_destroy(cr);
}

}  // namespace tools
