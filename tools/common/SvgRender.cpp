/*
 * Parses SVG text with librsvg and draws it once into a new Surface of the scaled size; a parse,
 * size or render failure is thrown with the caller's label in front.
 */
#include "common/SvgRender.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <stdexcept>

namespace tools {

namespace {
struct HandleGuard {
    RsvgHandle* handle;
    ~HandleGuard() { g_object_unref(handle); }
};
}  // namespace

Surface renderSvg(const std::string& svgText, const std::string& where, double scale) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()),
                                                   svgText.size(), &error);
    if (!handle) {
        std::string message = error ? error->message : "unknown reason";
        if (error) g_error_free(error);
        throw std::runtime_error(where + ": not valid SVG: " + message);
    }
    // Made after the null check, so the handle is released on the later throws as well as on
    // return.
    HandleGuard guard{handle};
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width <= 0 || height <= 0)
        throw std::runtime_error(where + ": the <svg> element needs width and height");
    // The 1e-6 absorbs rounding noise: 100 * 1.1 is slightly above 110 in double and would
    // otherwise take 111 pixels.
    Surface surface(static_cast<int>(std::ceil(width * scale - 1e-6)),
                    static_cast<int>(std::ceil(height * scale - 1e-6)));
    cairo_t* cr = cairo_create(surface.get());
    // The viewport keeps the unrounded size, so rounding up does not stretch the drawing.
    RsvgRectangle viewport{0, 0, width * scale, height * scale};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    if (!ok) {
        std::string message = error ? error->message : "unknown reason";
        if (error) g_error_free(error);
        throw std::runtime_error(where + ": cannot render: " + message);
    }
    return surface;
}

}  // namespace tools
