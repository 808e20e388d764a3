#pragma once

#include <string>

#include "engine/scene/LabelGlyphFont.h"

namespace eng {

// A char-map atlas: a picture of equal cells, left to right then top to bottom, holding the
// characters in code order from a first character.
class CharMap final : public LabelGlyphFont {
public:
    // atlasSize is the picture's size in pixels; cells that do not fit whole are not used.
    CharMap(std::string atlasFile, Size atlasSize, int itemWidth, int itemHeight, char32_t startChar);

    bool glyph(char32_t c, GlyphMetrics& out) const override;
    float lineHeight() const override { return float(itemHeight_); }
    const std::string& pageFile(int) const override { return file_; }
    int pageCount() const override { return 1; }
    int cellCount() const { return columns_ * rows_; }

private:
    std::string file_;
    int itemWidth_, itemHeight_;
    char32_t start_;
    int columns_ = 0, rows_ = 0;
};

}  // namespace eng
