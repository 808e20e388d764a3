/*
 * Text helpers shared by the label kinds: UTF-8 conversion, CJK detection, line breaking and
 * horizontal alignment. breakLines splits at newlines, and when a width is set it hands each
 * paragraph to ParagraphBreaker, which fills lines greedily word by word. Widths come from the
 * caller's measure function, so nothing here knows about fonts. Lines are returned as index ranges
 * into the text, not as copies.
 */
#include "engine/scene/LabelLayout.h"

#include <array>

namespace eng {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Both ends are included.
struct Range {
    char32_t first, last;
};
constexpr std::array<Range, 8> kCjkRanges{{
    {0x1100, 0x11FF},    // hangul jamo
    {0x2E80, 0x9FFF},    // radicals, CJK punctuation, kana, bopomofo, unified ideographs
    {0xA960, 0xA97F},    // hangul jamo extended
    {0xAC00, 0xD7AF},    // hangul syllables
    {0xF900, 0xFAFF},    // compatibility ideographs
    {0xFE30, 0xFE4F},    // compatibility forms
    {0xFF00, 0xFFEF},    // full-width forms
    {0x20000, 0x3FFFF},  // supplementary ideographs
}};

// Length of a sequence from its lead byte and the smallest code point it may encode.
struct Lead {
    // Zero marks a byte that can't start a sequence.
    int length;
    char32_t minimum;
};
// Continuation bytes fall through to the end, as do 0xC0 and 0xC1, which could only encode values
// that fit in one byte, and 0xF5 upward, which would pass 0x10FFFF.
Lead leadOf(unsigned char b) {
    if (b < 0x80) return {1, 0};
    if (b >= 0xC2 && b < 0xE0) return {2, 0x80};
    if (b >= 0xE0 && b < 0xF0) return {3, 0x800};
    if (b >= 0xF0 && b < 0xF5) return {4, 0x10000};
    return {0, 0};
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

constexpr std::u32string_view kClosingPunctuation = U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09"
                                                    U"\u300D\u300F\u3011\u300B\u3009\u2026,.!?;:)";

bool isClosingPunctuation(char32_t c) { return kClosingPunctuation.find(c) != std::u32string_view::npos; }

// A word: a run of non-space characters, except that a CJK character stands alone. Closing
// punctuation never starts a line: it stays with the word before it.
size_t wordEnd(std::u32string_view text, size_t i, size_t limit) {
    // text[i] must not be a space; the result is then always past i, which the loop in run relies
    // on to advance.
    if (isCjk(text[i]))
        ++i;
    else
        while (i < limit && !isSpace(text[i]) && !isCjk(text[i])) ++i;
    while (i < limit && isClosingPunctuation(text[i])) ++i;
    return i;
}

// The open line is [start_, lineEnd_). Spaces are passed over without moving lineEnd_, so they
// join the line only when a later word fits behind them, and are dropped at a break or at the
// paragraph's end.
class ParagraphBreaker {
public:
    ParagraphBreaker(std::u32string_view text, float maxWidth, const MeasureRun& measure,
                     std::vector<LineRange>& out)
        : text_(text), max_(maxWidth), measure_(measure), out_(out) {}

    void run(size_t begin, size_t end) {
        start_ = begin;
        lineEnd_ = begin;
        size_t i = begin;
        while (i < end) {
            if (isSpace(text_[i])) { ++i; continue; }
            size_t we = wordEnd(text_, i, end);
            place(i, we);
            i = we;
        }
        // Runs for an empty paragraph too, so a blank line still takes up a line.
        out_.push_back({start_, lineEnd_});
    }

private:
    void place(size_t wordBegin, size_t wordEnd) {
        // Measures from the line's start, so the spaces before the word count. At 10 per character
        // and a limit of 50, "aaa bbb" measures 70: the line closes as [0,3) and the next one
        // starts at 4.
        if (measure_(start_, wordEnd) <= max_) { lineEnd_ = wordEnd; return; }
        if (lineEnd_ > start_) {
            out_.push_back({start_, lineEnd_});
            start_ = lineEnd_ = wordBegin;
            if (measure_(start_, wordEnd) <= max_) { lineEnd_ = wordEnd; return; }
        }
        cutWord(wordEnd);
    }

    // The line holds nothing but this over-long word: cut it between characters.
    void cutWord(size_t wordEnd) {
        while (start_ < wordEnd) {
            // Taking at least one character guarantees progress even when the limit is narrower
            // than a single glyph.
            size_t k = start_ + 1;
            while (k < wordEnd && measure_(start_, k + 1) <= max_) ++k;
            // The last piece stays open so that following words can share its line. Seven
            // characters of 10 with a limit of 30 give [0,3), [3,6) and an open [6,7).
            if (k == wordEnd) { lineEnd_ = k; return; }
            out_.push_back({start_, k});
            start_ = lineEnd_ = k;
        }
    }

    std::u32string_view text_;
    float max_;
    const MeasureRun& measure_;
    std::vector<LineRange>& out_;
    size_t start_ = 0, lineEnd_ = 0;
};

}  // namespace

// Never fails: a malformed sequence costs one replacement character and one byte, and decoding
// resumes at the next byte, so a good character after a damaged one survives.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        Lead lead = leadOf(b);
        if (lead.length == 0 || i + lead.length > s.size()) { out += kReplacement; ++i; continue; }
        // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2 to 4.
        // E2 82 AC starts with 2, then becomes 0x82 and finally 0x20AC.
        char32_t c = lead.length == 1 ? b : b & (0x7F >> lead.length);
        int k = 1;
        for (; k < lead.length; ++k) {
            auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) break;
            c = (c << 6) | (cont & 0x3F);
        }
        // Rejects cut-off sequences, values written longer than needed, those past the Unicode
        // range, and surrogates.
        bool valid = k == lead.length && c >= lead.minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        out += valid ? c : kReplacement;
        i += valid ? lead.length : 1;
    }
    return out;
}

// Mirrors decodeUtf8, so 0x20AC becomes E2 82 AC again. Bytes that were replaced in decoding are
// not restored.
std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isCjk(char32_t c) {
    for (const Range& r : kCjkRanges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

bool containsCjk(std::u32string_view text) {
    for (char32_t c : text)
        if (isCjk(c)) return true;
    return false;
}

// The result has at least one line, even for empty text. Newlines belong to no range, and one at
// the end adds an empty line: "a\n" gives [0,1) and [2,2).
std::vector<LineRange> breakLines(std::u32string_view text, float maxWidth, const MeasureRun& measure) {
    std::vector<LineRange> lines;
    size_t begin = 0;
    while (true) {
        size_t nl = text.find(U'\n', begin);
        size_t end = nl == std::u32string_view::npos ? text.size() : nl;
        if (maxWidth > 0) {
            ParagraphBreaker(text, maxWidth, measure, lines).run(begin, end);
        } else {
            lines.push_back({begin, end});
        }
        if (nl == std::u32string_view::npos) break;
        begin = nl + 1;
    }
    return lines;
}

float alignOffset(TextHAlignment align, float boxWidth, float lineWidth) {
    // Indexed by the enum's value, so its order must match these factors. A line of 60 in a box of
    // 100 gets 0, 20 or 40.
    static constexpr float kFactor[] = {0.0f, 0.5f, 1.0f};
    return (boxWidth - lineWidth) * kFactor[int(align)];
}

}  // namespace eng
