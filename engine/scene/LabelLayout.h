#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Code points of UTF-8 text; a malformed byte becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);
// Han, kana, hangul and full-width forms: scripts written without spaces.
bool isCjk(char32_t c);
bool containsCjk(std::u32string_view text);

// One laid-out line: the code points [begin, end) of the text, trailing spaces dropped.
struct LineRange {
    size_t begin = 0, end = 0;
};

// Width of text[begin, end) on one line.
using MeasureRun = std::function<float(size_t begin, size_t end)>;

// Greedy line breaking: '\n' always breaks; with maxWidth > 0 a line breaks before the word
// that would overflow it, a CJK character is a word of its own (closing punctuation stays
// with the character before it), and a word wider than a whole line is cut between
// characters (at least one character a line).
std::vector<LineRange> breakLines(std::u32string_view text, float maxWidth, const MeasureRun& measure);

// Left edge of a line of lineWidth inside a box of boxWidth.
float alignOffset(TextHAlignment align, float boxWidth, float lineWidth);

}  // namespace eng
