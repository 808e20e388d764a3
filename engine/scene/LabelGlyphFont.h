#pragma once

#include <string>

#include "engine/base/Types.h"

namespace eng {

// One glyph of a bitmap font. rect is in the page's pixels, y from the top; the offsets
// place the rect's top-left relative to the pen at the top of the line (y down).
struct GlyphMetrics {
    Rect rect;
    float xOffset = 0, yOffset = 0;
    float xAdvance = 0;
    int page = 0;
};

// A font drawn from pictures of its glyphs (bitmap fonts and char-map atlases).
class LabelGlyphFont {
public:
    virtual ~LabelGlyphFont() = default;
    // False when the font has no picture for c.
    virtual bool glyph(char32_t c, GlyphMetrics& out) const = 0;
    virtual float kerning(char32_t first, char32_t second) const { return 0; }
    virtual float lineHeight() const = 0;
    // File of the picture of a page (a name for FileUtils, or a full path).
    virtual const std::string& pageFile(int page) const = 0;
    virtual int pageCount() const = 0;
};

}  // namespace eng
