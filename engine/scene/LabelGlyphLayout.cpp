/*
 * Turns text into placed glyph quads in three passes. Advances looks up every character once and
 * keeps running sums of advance and kerning; breakLines uses those sums to measure candidate
 * lines; the last loop walks each line with a pen and emits a quad per visible glyph. Measuring
 * and placing apply the same kerning rules, so a line's width agrees with where its pen ends.
 */
#include "engine/scene/LabelGlyphLayout.h"

#include <algorithm>

#include "engine/scene/LabelText.h"

namespace eng {
namespace {

// Pen advances of every character, so that any run's width costs O(1).
class Advances {
public:
    Advances(const LabelGlyphFont& font, std::u32string_view text, GlyphLayout& out)
        : advance_(text.size() + 1), kern_(text.size() + 1), glyphs_(text.size()), found_(text.size()) {
        for (size_t i = 0; i < text.size(); ++i) {
            found_[i] = font.glyph(text[i], glyphs_[i]);
            if (!found_[i] && text[i] != U'\n' &&
                std::find(out.missing.begin(), out.missing.end(), text[i]) == out.missing.end())
                out.missing.push_back(text[i]);
            // A character without a glyph has no width and also breaks the kerning between its
            // neighbours.
            float k = i > 0 && found_[i] && found_[i - 1] ? font.kerning(text[i - 1], text[i]) : 0.0f;
            advance_[i + 1] = advance_[i] + (found_[i] ? glyphs_[i].xAdvance : 0.0f);
            kern_[i + 1] = kern_[i] + k;
        }
    }

    // Kerning counts between characters of the run only.
    float width(size_t begin, size_t end) const {
        // Besides being quick, this keeps begin + 1 inside kern_ when an empty run starts at the
        // end of the text.
        if (end <= begin) return 0;
        // kern_[begin + 1] already includes the kerning before the first character, so subtracting
        // it drops that pair. With advances of 10 and kernings of -1 and -2 in a three-character
        // text, the last two measure 20 - 2 = 18.
        return advance_[end] - advance_[begin] + kern_[end] - kern_[begin + 1];
    }
    float kerningBefore(size_t i) const { return kern_[i + 1] - kern_[i]; }
    bool found(size_t i) const { return found_[i]; }
    const GlyphMetrics& glyph(size_t i) const { return glyphs_[i]; }

private:
    std::vector<float> advance_, kern_;
    std::vector<GlyphMetrics> glyphs_;
    std::vector<bool> found_;
};

}  // namespace

GlyphLayout layoutGlyphs(const LabelGlyphFont& font, std::u32string_view text, const GlyphLayoutParams& p) {
    GlyphLayout out;
    Advances adv(font, text, out);
    float wrap = p.boxWidth > 0 ? p.boxWidth : p.maxLineWidth;
    std::vector<LineRange> lines = breakLines(text, wrap, [&](size_t b, size_t e) { return adv.width(b, e); });

    float lineHeight = p.lineHeight > 0 ? p.lineHeight : font.lineHeight();
    float textWidth = 0;
    for (const LineRange& line : lines) textWidth = std::max(textWidth, adv.width(line.begin, line.end));
    float textHeight = lineHeight * float(lines.size());
    out.size = Size(p.boxWidth > 0 ? p.boxWidth : textWidth, p.boxHeight > 0 ? p.boxHeight : textHeight);
    out.lineCount = lines.size();

    float top = out.size.height - verticalAlignOffset(p.vAlign, out.size.height, textHeight);
    for (size_t n = 0; n < lines.size(); ++n) {
        const LineRange& line = lines[n];
        // Negative when a line is wider than a fixed box and not aligned to the left, so the text
        // then sticks out on both sides or on the left.
        float pen = alignOffset(p.hAlign, out.size.width, adv.width(line.begin, line.end));
        float lineTop = top - lineHeight * float(n);
        for (size_t i = line.begin; i < line.end; ++i) {
            if (!adv.found(i)) continue;
            if (i > line.begin) pen += adv.kerningBefore(i);
            const GlyphMetrics& g = adv.glyph(i);
            if (g.rect.size.width > 0 && g.rect.size.height > 0) {
                // Font offsets run down from the line top while label space runs up. With lineTop
                // 40, yOffset 4 and height 12, the bottom edge is at 24.
                Rect local(pen + g.xOffset, lineTop - g.yOffset - g.rect.size.height, g.rect.size.width,
                           g.rect.size.height);
                out.quads.push_back({local, g.rect, g.page});
            }
            // Outside the size test, so a space with an empty picture still moves the pen.
            pen += g.xAdvance;
        }
    }
    return out;
}

}  // namespace eng
