/*
 * Finds a character's cell in a grid picture by arithmetic on its code; the grid's size is worked
 * out once, in the constructor.
 */
#include "engine/scene/CharMap.h"

#include <utility>

namespace eng {

CharMap::CharMap(std::string atlasFile, Size atlasSize, int itemWidth, int itemHeight, char32_t startChar)
    : file_(std::move(atlasFile)), itemWidth_(itemWidth), itemHeight_(itemHeight), start_(startChar) {
    if (itemWidth_ > 0 && itemHeight_ > 0) {
        columns_ = int(atlasSize.width) / itemWidth_;
        rows_ = int(atlasSize.height) / itemHeight_;
    }
}

bool CharMap::glyph(char32_t c, GlyphMetrics& out) const {
    // A grid without whole cells counts 0, so this refuses every character before the division by
    // columns_ below.
    if (c < start_ || c - start_ >= char32_t(cellCount())) return false;
    int index = int(c - start_);
    out = GlyphMetrics{};
    out.rect = Rect(float(index % columns_ * itemWidth_), float(index / columns_ * itemHeight_),
                    float(itemWidth_), float(itemHeight_));
    out.xAdvance = float(itemWidth_);
    return true;
}

}  // namespace eng
