/*
 * Drives the label classes through a bitmap font, a grid atlas and scalable fonts, and checks the
 * text size, line count and quads each produces. Resources are written to the fixture's temporary
 * folder first, because creation loads them by relative name. Setters are followed directly by
 * size checks, so a label has to bring its layout up to date by the time it is asked. The geometry
 * checks draw the label into a recording device and read back vertices, texture and colours.
 */
#include "NodesTestSupport.h"

#include <cmath>

#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"

using namespace eng;
using nodes_test::NodesTest;
using nodes_test::record;

namespace {

// Glyphs 'a' (10 wide) and 'b' (6 wide) on a 32 x 16 page.
const char* kFnt = R"(info face="t" size=12
common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1
page id=0 file="t.png"
char id=97 x=0 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=10 page=0
char id=98 x=10 y=0 width=6 height=12 xoffset=0 yoffset=2 xadvance=6 page=0
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0
)";

}  // namespace

class LabelTest : public NodesTest {};

TEST_F(LabelTest, BitmapFontLabelLaysOutAndWrapsAtMaxLineWidth) {
    write("font/t.fnt", kFnt);
    writePng("font/t.png", 32, 16);
    // One "ab" is 10 + 6 = 16 wide. A space (4) and a second "ab" would make 36, over the limit of
    // 20, so the second word wraps and leaves a box of 16 by two lines of 16.
    Label* label = Label::createWithBMFont("font/t.fnt", "ab ab", TextHAlignment::LEFT, 20);
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->hasFont());
    EXPECT_EQ(label->getStringNumLines(), 2u);
    EXPECT_EQ(label->getContentSize(), Size(16, 32));
    EXPECT_EQ(record(label).quadCount(), 4u) << "the space has no picture";

    // Zero means no limit: 16 + 4 + 16 = 36 on one line.
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getContentSize(), Size(36, 16));
    label->setString("a\xE2\x82\xAC" "a");  // the euro sign is not in the font: skipped
    EXPECT_EQ(label->getContentSize(), Size(20, 16));
    label->setDimensions(50, 40);
    EXPECT_EQ(label->getContentSize(), Size(50, 40)) << "a fixed box";
}

TEST_F(LabelTest, CharMapLabelMapsTextToCells) {
    // zs_num-style atlas: 47 x 61 cells from '/' then the digits.
    writePng("ImgRes/zs_num.png", 47 * 11, 61);
    Label* label = Label::createWithCharMap("ImgRes/zs_num.png", 47, 61, '/');
    ASSERT_TRUE(label->hasFont());
    label->setString("/90");
    EXPECT_EQ(label->getContentSize(), Size(3 * 47, 61));
    auto drawn = record(label);
    ASSERT_EQ(drawn.quadCount(), 3u);
    // Each glyph has four vertices, so index 4 starts the second quad. Vertices 4 and 5 lie on its
    // left and right edges.
    const auto& v = drawn.calls[0].vertices;
    // Second glyph '9' is cell 10: u from 470/517 to 517/517.
    EXPECT_NEAR(v[4].u, 470.0f / 517, 1e-5);
    EXPECT_NEAR(v[5].u, 1.0f, 1e-5);
    EXPECT_NEAR(v[4].x - v[0].x, 47, 1e-4);

    LabelAtlas* atlas = LabelAtlas::create("12", "ImgRes/zs_num.png", 47, 61, '/');
    EXPECT_EQ(atlas->getContentSize(), Size(94, 61));
}

TEST_F(LabelTest, TtfLabelWrapsAtItsWidthAndCjkBreaksAnywhere) {
    Label* label = Label::createWithSystemFont("one two three four", "", 20);
    ASSERT_TRUE(label->hasFont());
    Size single = label->getContentSize();
    EXPECT_EQ(label->getStringNumLines(), 1u);
    EXPECT_GT(single.width, 100);
    float lineHeight = label->getLineHeight();
    EXPECT_NEAR(single.height, lineHeight, 0.5f);

    // A height of 0 leaves the box free to grow with its lines, while the width stays fixed even
    // if the wrapped text is narrower.
    label->setDimensions(single.width / 2, 0);
    EXPECT_GE(label->getStringNumLines(), 2u);
    EXPECT_EQ(label->getContentSize().width, single.width / 2);
    EXPECT_NEAR(label->getContentSize().height, lineHeight * float(label->getStringNumLines()), 0.5f);

    // One picture of the whole box, white glyphs tinted by text colour times node colour.
    label->setTextColor(Color4B(255, 128, 0, 255));
    // The two colours multiply per channel: 255 x 128 / 255 = 128, 128 x 255 / 255 = 128, and 0
    // stays 0.
    label->setColor(Color3B(128, 255, 255));
    auto drawn = record(label);
    ASSERT_EQ(drawn.quadCount(), 1u);
    const Image& picture = drawn.calls[0].texture->getImage();
    EXPECT_EQ(picture.width(), int(std::ceil(label->getContentSize().width)));
    EXPECT_EQ(picture.height(), int(std::ceil(label->getContentSize().height)));
    size_t inked = 0;
    // Every fourth byte from index 3 is a pixel's alpha, so this counts pixels that are more than
    // half opaque.
    for (size_t i = 3; i < picture.pixels().size(); i += 4) inked += picture.pixels()[i] > 128;
    EXPECT_GT(inked, 100u);
    EXPECT_EQ(drawn.calls[0].vertices[0].color, Color4B(128, 128, 0, 255));

    Label* cjk = Label::createWithSystemFont("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xBD\xA0\xE5\xA5\xBD", "", 20);
    float oneLine = cjk->getContentSize().width;
    // The extra unit keeps rounding from pushing the second ideograph of a line onto the next one.
    cjk->setWidth(oneLine / 2 + 1);
    EXPECT_EQ(cjk->getStringNumLines(), 2u) << "four ideographs, no spaces, two a line";
}

// The CJK face has no bold of its own: a bold name draws it emboldened, heavier than plain.
TEST_F(LabelTest, CjkTextInABoldFontIsDrawnHeavier) {
    auto inked = [](Label* label) {
        auto drawn = record(label);
        // A label that did not draw as one picture counts as no ink, which the check on the plain
        // count then catches.
        if (drawn.quadCount() != 1u) return size_t(0);
        const Image& picture = drawn.calls[0].texture->getImage();
        size_t n = 0;
        for (size_t i = 3; i < picture.pixels().size(); i += 4) n += picture.pixels()[i] > 128;
        return n;
    };
    const char* text = "\xE4\xBD\xA0\xE5\xA5\xBD";
    size_t plain = inked(Label::createWithSystemFont(text, "DejaVuSans", 28));
    size_t bold = inked(Label::createWithSystemFont(text, "DejaVuSans-Bold", 28));
    ASSERT_GT(plain, 50u);
    // The margin is a tenth, so that slight differences in edge smoothing do not pass as bold: 200
    // plain pixels need more than 220.
    EXPECT_GT(bold, plain + plain / 10);
}

TEST_F(LabelTest, MissingFontOrAtlasLogsAndStaysEmpty) {
    struct Case {
        const char* file;
        Label* (*make)(const char*);
    } cases[] = {
        {"font/none.fnt", [](const char* f) { return Label::createWithBMFont(f, "abc"); }},
        {"font/none.ttf", [](const char* f) { return Label::createWithTTF("abc", f, 20); }},
        {"ImgRes/none.png", [](const char* f) { return Label::createWithCharMap(f, 10, 10, '0'); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count below covers one label's creation, text change and
        // drawing: the failure is reported once, not again on later use.
        logLines.clear();
        Label* label = c.make(c.file);
        ASSERT_NE(label, nullptr) << c.file;
        EXPECT_FALSE(label->hasFont());
        EXPECT_EQ(label->getContentSize(), Size::ZERO);
        label->setString("123");
        EXPECT_EQ(label->getString(), "123") << "keeps its text for whoever reads it";
        EXPECT_EQ(record(label).calls.size(), 0u);
        EXPECT_EQ(logLines.size(), 1u) << c.file;
        EXPECT_TRUE(logged(c.file));
    }
}
