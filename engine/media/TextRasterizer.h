#pragma once

#include <string>
#include <string_view>

namespace eng {

class Image;

// Vertical metrics of one font at one size, in pixels.
struct FontMetrics {
    float lineHeight = 0;  // distance between baselines of consecutive lines
    float ascent = 0;      // baseline below the line's top
};

// Turns TTF text into pixels. The scene layer lays text out in lines; this draws one line at
// a time. The backend provides the real one; tests may install their own.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    // The installed rasterizer (the backend's TTF one unless a test replaced it).
    static TextRasterizer& get();
    // Replaces the rasterizer; null restores the backend's. The caller keeps ownership.
    static void set(TextRasterizer* rasterizer);

    // fontPath is a full path; false when the file cannot be opened as a font.
    virtual bool canOpen(const std::string& fontPath) = 0;
    virtual FontMetrics metrics(const std::string& fontPath, float size) = 0;
    // Width in pixels of a run of UTF-8 text drawn on one line.
    virtual float measure(const std::string& fontPath, float size, std::string_view utf8) = 0;
    // White glyphs over transparent pixels, one line, height = metrics().lineHeight;
    // false (and an empty image) for empty text or a font that cannot be opened.
    virtual bool render(const std::string& fontPath, float size, std::string_view utf8, Image& out) = 0;
};

}  // namespace eng
