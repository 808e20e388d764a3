// Bitmap font descriptions (.fnt text): parse, then look up and lay out the input's own bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scene/BMFont.h"
#include "engine/scene/LabelGlyphLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::BMFont font;
    if (!font.parse(text, "")) return 0;
    // The limit is 256 bytes, not characters, so the cut can fall inside a UTF-8 sequence and the
    // decoder also meets a truncated tail.
    std::u32string chars = eng::decodeUtf8(text.substr(0, 256));
    eng::GlyphMetrics g;
    for (size_t i = 0; i < chars.size(); ++i) {
        font.glyph(chars[i], g);
        if (i > 0) font.kerning(chars[i - 1], chars[i]);
    }
    eng::GlyphLayoutParams params;
    params.maxLineWidth = 100;
    eng::layoutGlyphs(font, chars, params);
    // The same params object goes on, so this second layout keeps the line width of 100 while it
    // centres text in a 50 by 20 box.
    params.boxWidth = 50;
    params.boxHeight = 20;
    params.hAlign = eng::TextHAlignment::CENTER;
    eng::layoutGlyphs(font, chars, params);
    return 0;
}
