#pragma once

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "common/Surface.h"

namespace tools {

struct GlyphStyle {
    double size = 32;          // pixels per em
    double outline = 3;        // outline width in pixels, 0 for none
    std::string outlineColor = "#2b2240";
    std::string topColor = "#ffffff";     // the fill runs from top to bottom colour
    std::string bottomColor = "#ffffff";
    double shadow = 0;         // drop of a dark shadow under the glyph, in pixels
    // Extra stroke weight, in pixels, for glyphs from the second and later fonts: a thin
    // fallback face (CJK) drawn beside a bold first face would look faint otherwise.
    double fallbackBold = 0;
};

struct GlyphImage {
    Surface picture;
    int left = 0;      // pen position to the picture's left edge
    int top = 0;       // baseline to the picture's top edge (negative: above the baseline)
    int advance = 0;
};

// Draws single characters from a list of fonts: each character comes from the first font
// that has it, filled with a vertical gradient and ringed with the outline.
class GlyphPainter {
public:
    explicit GlyphPainter(const std::vector<std::string>& fontFiles);
    ~GlyphPainter();
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    bool has(char32_t c) const;
    GlyphImage paint(char32_t c, const GlyphStyle& style) const;
    // Ascent and descent of the first font at the given size, in pixels.
    double ascent(double size) const;
    double descent(double size) const;

private:
    FT_Face faceFor(char32_t c) const;

    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
    std::vector<cairo_font_face_t*> cairoFaces_;
};

// "#rrggbb" or "#rrggbbaa" as cairo components.
void parseColor(const std::string& text, double rgba[4]);

}  // namespace tools
