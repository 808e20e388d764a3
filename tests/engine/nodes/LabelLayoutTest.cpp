/*
 * Checks the text steps beneath labels without drawing anything: decoding UTF-8, choosing line
 * breaks and mapping characters to atlas cells. Line breaking gets its widths from a callback, so
 * a fixed width per character stands in for a font. The last test feeds a cell map into the glyph
 * layout to check both the box positions and the texture rectangles.
 */
#include <gtest/gtest.h>

#include "engine/scene/CharMap.h"
#include "engine/scene/LabelGlyphLayout.h"
#include "engine/scene/LabelLayout.h"

using namespace eng;

namespace {

// Every character 10 wide.
std::vector<std::u32string> lines(std::u32string_view text, float maxWidth) {
    std::vector<std::u32string> out;
    // The callback measures a range of character indexes, so "one two" is 7 x 10 = 70 wide. Spaces
    // dropped at a break lie outside the returned ranges.
    for (LineRange r : breakLines(text, maxWidth, [](size_t b, size_t e) { return float(e - b) * 10; }))
        out.emplace_back(text.substr(r.begin, r.end - r.begin));
    return out;
}

}  // namespace

TEST(LabelLayout, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), U"a\u00E9\u4E2D\U0001F600");
    // Truncated sequence, stray continuation, overlong '/', surrogate: one U+FFFD per bad byte.
    EXPECT_EQ(decodeUtf8("\xE4\xB8"), U"\uFFFD\uFFFD");
    EXPECT_EQ(decodeUtf8("\x80z"), U"\uFFFDz");
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");
    std::u32string all = U"a\u00E9\u4E2D\U0001F600";
    EXPECT_EQ(decodeUtf8(encodeUtf8(all)), all);
}

TEST(LabelLayout, BreaksLines) {
    // A width of 0 turns wrapping off, and a line exactly as wide as the limit still fits. A word
    // too long for a line is cut, but starts on a fresh line. An ideographic full stop may not
    // open a line, so it pulls the character before it down. A single character wider than the
    // limit still gets its line.
    struct Case {
        std::u32string text;
        float width;
        std::vector<std::u32string> expected;
    } cases[] = {
        {U"one two three", 0, {U"one two three"}},
        {U"one two three", 70, {U"one two", U"three"}},
        {U"one  two", 30, {U"one", U"two"}},
        {U"a\n\nb", 100, {U"a", U"", U"b"}},
        {U"abcdefgh", 30, {U"abc", U"def", U"gh"}},
        {U"x abcdefgh", 30, {U"x", U"abc", U"def", U"gh"}},
        {U"\u4F60\u597D\u4E16\u754C", 25, {U"\u4F60\u597D", U"\u4E16\u754C"}},
        {U"ok\u4F60\u597D", 30, {U"ok\u4F60", U"\u597D"}},
        {U"\u4F60\u597D\u3002\u4E16", 25, {U"\u4F60", U"\u597D\u3002", U"\u4E16"}},
        {U"w", 5, {U"w"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.width), c.expected) << "width " << c.width;
}

TEST(CharMap, MapsCharactersToCellsFromTheFirstCharacter) {
    // A 47 x 61 cell atlas starting at '/' (then the digits), 11 cells in one row.
    CharMap map("zs_num.png", Size(517, 61), 47, 61, U'/');
    EXPECT_EQ(map.cellCount(), 11);
    GlyphMetrics g;
    ASSERT_TRUE(map.glyph(U'/', g));
    EXPECT_EQ(g.rect, Rect(0, 0, 47, 61));
    ASSERT_TRUE(map.glyph(U'7', g));
    EXPECT_EQ(g.rect, Rect(8 * 47, 0, 47, 61));
    // '.' comes just before '/', and ':' would be cell 11, one past the last.
    EXPECT_FALSE(map.glyph(U'.', g));
    EXPECT_FALSE(map.glyph(U':', g));

    // Two rows of three: the fourth character starts the second row.
    CharMap rows("grid.png", Size(66, 58), 22, 29, U'0');
    ASSERT_TRUE(rows.glyph(U'3', g));
    EXPECT_EQ(g.rect, Rect(0, 29, 22, 29));

    GlyphLayout layout = layoutGlyphs(map, U"/12", {});
    EXPECT_EQ(layout.size, Size(3 * 47, 61));
    ASSERT_EQ(layout.quads.size(), 3u);
    EXPECT_EQ(layout.quads[2].local, Rect(94, 0, 47, 61));
    // '2' is cell 3 in the atlas but the third glyph on the line, hence 3 x 47 here and 2 x 47
    // above.
    EXPECT_EQ(layout.quads[2].texRect, Rect(3 * 47, 0, 47, 61));
}
