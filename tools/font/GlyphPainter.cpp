/*
 * Turns one character into a picture, using FreeType fonts drawn by cairo. The constructor opens
 * the fonts into two parallel lists, and a font's position there decides both its priority and
 * whether its glyphs get extra weight. paint() picks a font, measures the ink, sizes a picture
 * around it, then layers shadow, outline and gradient fill. ascent() and descent() read only the
 * first font, so line metrics do not depend on the fallback faces.
 */
#include "font/GlyphPainter.h"

#include <cairo-ft.h>

#include <cmath>
#include <stdexcept>

namespace tools {

void parseColor(const std::string& text, double rgba[4]) {
    if (text.size() != 7 && text.size() != 9) throw std::runtime_error("not a colour: " + text);
    if (text[0] != '#') throw std::runtime_error("not a colour: " + text);
    for (int i = 0; i < 4; ++i) {
        // Seven characters hold no alpha pair, so the colour is opaque: "#2b2240" gives 43/255,
        // 34/255, 64/255 and 1.
        if (i == 3 && text.size() == 7) { rgba[3] = 1; break; }
        rgba[i] = std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
    }
}

GlyphPainter::GlyphPainter(const std::vector<std::string>& fontFiles) {
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("cannot start FreeType");
    for (const auto& file : fontFiles) {
        FT_Face face = nullptr;
        if (FT_New_Face(library_, file.c_str(), 0, &face)) throw std::runtime_error("cannot open font " + file);
        faces_.push_back(face);
        cairoFaces_.push_back(cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING));
    }
    if (faces_.empty()) throw std::runtime_error("no font given");
}

GlyphPainter::~GlyphPainter() {
    // The cairo faces refer to the FreeType faces, which in turn belong to the library, so release
    // runs in that order.
    for (auto* face : cairoFaces_) cairo_font_face_destroy(face);
    for (auto face : faces_) FT_Done_Face(face);
    FT_Done_FreeType(library_);
}

FT_Face GlyphPainter::faceFor(char32_t c) const {
    for (auto face : faces_)
        if (FT_Get_Char_Index(face, c) != 0) return face;
    return nullptr;
}

// A space needs no glyph because paint() leaves its picture blank.
bool GlyphPainter::has(char32_t c) const { return c == ' ' || faceFor(c) != nullptr; }

double GlyphPainter::ascent(double size) const {
    return double(faces_[0]->ascender) / faces_[0]->units_per_EM * size;
}

// FreeType gives the descender as negative below the baseline; -200 of 1000 units at size 32
// becomes 6.4.
double GlyphPainter::descent(double size) const {
    return -double(faces_[0]->descender) / faces_[0]->units_per_EM * size;
}

GlyphImage GlyphPainter::paint(char32_t c, const GlyphStyle& style) const {
    FT_Face face = faceFor(c);
    // With no match, glyph index 0 draws the first font's missing-glyph shape.
    if (!face) face = faces_[0];
    size_t index = 0;
    while (faces_[index] != face) ++index;
    cairo_font_face_t* cairoFace = cairoFaces_[index];

    // Measure on a scratch surface first, then draw into a picture that fits.
    Surface scratch(1, 1);
    cairo_t* measure = cairo_create(scratch.get());
    cairo_set_font_face(measure, cairoFace);
    cairo_set_font_size(measure, style.size);
    cairo_glyph_t glyph{FT_Get_Char_Index(face, c), 0, 0};
    cairo_text_extents_t ext;
    cairo_glyph_extents(measure, &glyph, 1, &ext);
    cairo_destroy(measure);

    const double bold = index > 0 ? style.fallbackBold : 0;
    // Room on every side for the strokes and the shadow, plus a pixel for soft edges. With outline
    // 3 alone, pad is 4; ink from 1.4 to 16.6 gives left -3 and width 17 + 4 + 3 = 24.
    int pad = int(std::ceil(style.outline + bold + style.shadow)) + 1;
    int left = int(std::floor(ext.x_bearing)) - pad;
    int top = int(std::floor(ext.y_bearing)) - pad;
    int width = std::max(1, int(std::ceil(ext.x_bearing + ext.width)) + pad - left);
    int height = std::max(1, int(std::ceil(ext.y_bearing + ext.height)) + pad - top);
    GlyphImage image{Surface(width, height), left, top, int(std::lround(ext.x_advance + style.outline / 2 + 2 * bold))};
    if (c == ' ') return image;

    cairo_t* cr = cairo_create(image.picture.get());
    cairo_set_font_face(cr, cairoFace);
    cairo_set_font_size(cr, style.size);
    glyph.x = -left;
    glyph.y = -top;
    double color[4];
    if (style.outline > 0) {
        parseColor(style.outlineColor, color);
        cairo_set_source_rgba(cr, color[0], color[1], color[2], color[3]);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A stroke is centred on the path, so doubling the width puts the full outline outside;
        // the fill later covers the inner half.
        cairo_set_line_width(cr, (style.outline + bold) * 2);
        // Drawn before the outline and fill so that both cover it.
        if (style.shadow > 0) {
            cairo_glyph_t dropped = glyph;
            dropped.y += style.shadow;
            cairo_glyph_path(cr, &dropped, 1);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        }
        cairo_glyph_path(cr, &glyph, 1);
        cairo_stroke(cr);
    }
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, glyph.y + ext.y_bearing, 0,
                                                        glyph.y + ext.y_bearing + ext.height);
    parseColor(style.topColor, color);
    cairo_pattern_add_color_stop_rgba(fill, 0, color[0], color[1], color[2], color[3]);
    parseColor(style.bottomColor, color);
    cairo_pattern_add_color_stop_rgba(fill, 1, color[0], color[1], color[2], color[3]);
    cairo_set_source(cr, fill);
    cairo_glyph_path(cr, &glyph, 1);
    if (bold > 0) {
        cairo_set_line_width(cr, bold * 2);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_destroy(cr);
    return image;
}

}  // namespace tools
