#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/LabelGlyphFont.h"
#include "engine/scene/LabelLayout.h"

namespace eng {

// A glyph placed in the label's space (y up, origin bottom-left) with its picture's rect.
struct GlyphQuad {
    Rect local;
    Rect texRect;
    int page = 0;
};

struct GlyphLayoutParams {
    // Lines wrap at this width when > 0 (boxWidth, when set, wins).
    float maxLineWidth = 0;
    // A fixed box; 0 takes the text's own width / height.
    float boxWidth = 0, boxHeight = 0;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    // Distance between lines; 0 takes the font's.
    float lineHeight = 0;
};

struct GlyphLayout {
    std::vector<GlyphQuad> quads;
    Size size;
    size_t lineCount = 0;
    // Characters the font has no glyph for (each once, in order of appearance).
    std::vector<char32_t> missing;
};

GlyphLayout layoutGlyphs(const LabelGlyphFont& font, std::u32string_view text, const GlyphLayoutParams& params);

}  // namespace eng
