#include <gtest/gtest.h>

#include "engine/scene/BMFont.h"
#include "engine/scene/LabelGlyphLayout.h"

using namespace eng;

namespace {

// 'A' and 'V' kern by -2; 'B' sits on page 1 which the file never names; ' ' has no picture.
const char* kFont = R"(info face="Test Face" size=16 bold=0
common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=2 packed=0
page id=0 file="test font.png"
chars count=4
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15
char id=65 x=1 y=2 width=8 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15
char id=86 x=10 y=2 width=9 height=12 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15
char id=66 x=20 y=2 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=1 chnl=15
kernings count=1
kerning first=65 second=86 amount=-2
)";

BMFont parsed() {
    BMFont font;
    EXPECT_TRUE(font.parse(kFont, "fonts/"));
    return font;
}

}  // namespace

TEST(BMFont, ParsesGlyphsKerningAndQuotedPageFile) {
    BMFont font = parsed();
    EXPECT_EQ(font.lineHeight(), 20);
    EXPECT_EQ(font.base(), 16);
    EXPECT_EQ(font.pageFile(0), "fonts/test font.png");
    GlyphMetrics a;
    ASSERT_TRUE(font.glyph(U'A', a));
    EXPECT_EQ(a.rect, Rect(1, 2, 8, 12));
    EXPECT_EQ(a.xOffset, 1);
    EXPECT_EQ(a.yOffset, 4);
    EXPECT_EQ(a.xAdvance, 10);
    EXPECT_EQ(font.kerning(U'A', U'V'), -2);
    EXPECT_EQ(font.kerning(U'V', U'A'), 0);
    GlyphMetrics b;
    EXPECT_FALSE(font.glyph(U'B', b)) << "a glyph on an unnamed page cannot be drawn";
}

TEST(BMFont, RejectsTextWithoutCommonOrPage) {
    const char* cases[] = {
        "",
        "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n",
        "common lineHeight=20 base=16 pages=1\nchar id=65 x=0 y=0 width=1 height=1\n",
        "common lineHeight=zz pages=1\npage id=0 file=\"a.png\"\n",
        "common lineHeight=20 pages=1\npage id=99999999999999999999 file=\"a.png\"\n",
        "\x01=\"\n=\"unterminated\ncommon lineHeight",
    };
    for (const char* text : cases) {
        BMFont font;
        EXPECT_FALSE(font.parse(text, "")) << text;
    }
}

TEST(BMFontLayout, AdvanceKerningMissingGlyphAndLineBreak) {
    BMFont font = parsed();
    // "AV" kerned: 10 - 2 + 9; the unknown 'x' takes no room; a newline starts a new line.
    GlyphLayout layout = layoutGlyphs(font, U"AVx\nA", {});
    ASSERT_EQ(layout.quads.size(), 3u);
    EXPECT_EQ(layout.size, Size(17, 40));
    EXPECT_EQ(layout.lineCount, 2u);
    EXPECT_EQ(layout.missing, std::vector<char32_t>{U'x'});
    // First line's top is the box top (y 40); a glyph's top sits yoffset below it.
    EXPECT_EQ(layout.quads[0].local, Rect(1, 40 - 4 - 12, 8, 12));
    EXPECT_EQ(layout.quads[1].local, Rect(8, 24, 9, 12));
    EXPECT_EQ(layout.quads[1].texRect, Rect(10, 2, 9, 12));
    EXPECT_EQ(layout.quads[2].local, Rect(1, 4, 8, 12));
}

TEST(BMFontLayout, WrapsAtMaxWidthAndAligns) {
    BMFont font = parsed();
    struct Case {
        TextHAlignment align;
        float secondLineX;
    } cases[] = {{TextHAlignment::LEFT, 0}, {TextHAlignment::CENTER, 8}, {TextHAlignment::RIGHT, 16}};
    for (const Case& c : cases) {
        GlyphLayoutParams params;
        params.maxLineWidth = 26;
        params.hAlign = c.align;
        // "AV A" is 17 + 5 + 10 = 32 wide: the second word moves down, the space is dropped.
        GlyphLayout layout = layoutGlyphs(font, U"AVV A", params);
        ASSERT_EQ(layout.lineCount, 2u);
        EXPECT_EQ(layout.size.width, 26) << "AVV is 26 wide";
        ASSERT_EQ(layout.quads.size(), 4u);
        // The second line's 'A' is 10 wide in a 26 wide box; its picture starts 1 right of the pen.
        EXPECT_FLOAT_EQ(layout.quads[3].local.origin.x, c.secondLineX + 1) << int(c.align);
    }
}
