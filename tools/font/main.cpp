// mirabel-font: rasterises TTF glyphs with the game's outlined look.
//   mirabel-font fnt --font F [--font F2...] --size PX --text TABLE.json... [--extra CHARS]
//                    [style] --out font/name.fnt          (writes name.fnt and name.png)
//   mirabel-font charmap --font F --cell WxH --glyphs CHARS [style] --out atlas.png
// style: --fill-top #rgb --fill-bottom #rgb --outline-color #rgb --outline PX --shadow PX
//        --fallback-bold PX (heavier strokes for glyphs of the second and later fonts)
// A character map holds one cell per character of --glyphs, in one row, in code order
// from the label's first character; the glyph drawn in a cell may differ from its code
// (a "+" drawn in the cell of "/", say).
#include <stdexcept>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/Args.h"
#include "common/RectPacker.h"
#include "common/TextFile.h"
#include "font/GlyphPainter.h"
#include "font/TextCollector.h"

namespace {

tools::GlyphStyle readStyle(const tools::Args& args) {
    tools::GlyphStyle style;
    style.topColor = args.get("fill-top", "#ffffff");
    style.bottomColor = args.get("fill-bottom", style.topColor);
    style.outlineColor = args.get("outline-color", "#2b2240");
    style.outline = std::stod(args.get("outline", "3"));
    style.shadow = std::stod(args.get("shadow", "0"));
    style.fallbackBold = std::stod(args.get("fallback-bold", "0"));
    return style;
}

// Keeps input order and repeats, which one set for the whole text would lose, by giving codePoints
// a single character at a time. The cell positions in buildCharMap depend on this.
std::vector<char32_t> orderedCodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // A byte that cannot start a character also gets length 4; codePoints then rejects the
        // slice.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        auto one = tools::codePoints(text.substr(i, length), "--glyphs");
        out.insert(out.end(), one.begin(), one.end());
        i += length;
    }
    return out;
}

// Gathers the characters of the tables and --extra, checks them, paints them, packs the pictures
// and writes the page with its descriptor. wanted is sorted and does not change after the check,
// so glyphs, sizes and pack.places share its order and one index serves them.
int buildFnt(const tools::Args& args) {
    tools::GlyphPainter painter(args.all("font"));
    tools::GlyphStyle style = readStyle(args);
    style.size = std::stod(args.need("size"));
    std::set<char32_t> wanted;
    for (const auto& table : args.all("text")) {
        auto used = tools::collectTableText(table);
        wanted.insert(used.begin(), used.end());
    }
    auto extra = tools::codePoints(args.get("extra", ""), "--extra");
    wanted.insert(extra.begin(), extra.end());
    // Runs before painting, since paint would fall back to the first font instead of failing.
    for (char32_t c : wanted)
        if (!painter.has(c))
            throw std::runtime_error("no font has the character U+" + std::to_string(unsigned(c)) + " '" +
                                     tools::toUtf8(c) + "'");

    std::vector<tools::GlyphImage> glyphs;
    std::vector<tools::PixelRect> sizes;
    for (char32_t c : wanted) {
        glyphs.push_back(painter.paint(c, style));
        sizes.push_back({0, 0, glyphs.back().picture.width(), glyphs.back().picture.height()});
    }
    // The 2 pixels of padding match spacing=2,2 in the info line below; change both together.
    auto pack = tools::packRects(sizes, 2, 4096);
    tools::Surface page(pack.width, pack.height);
    // Distance from the top of the line to the baseline. With ascent 25.6 and outline 3, base is
    // 29; a glyph whose top is -27 then gets yoffset 2.
    int base = int(std::ceil(painter.ascent(style.size) + style.outline));
    int lineHeight = int(std::ceil(painter.ascent(style.size) + painter.descent(style.size) + 2 * style.outline));
    std::string out = args.need("out");
    // The descriptor names the page without a folder, as both files go side by side: "font/a.fnt"
    // gives "a.png".
    std::string pageName = tools::baseName(out.substr(0, out.rfind('.')) + ".png");
    char line[256];
    std::snprintf(line, sizeof line,
                  "info face=\"Mirabel\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
                  "aa=1 padding=0,0,0,0 spacing=2,2\n"
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n"
                  "page id=0 file=\"%s\"\nchars count=%zu\n",
                  int(style.size), lineHeight, base, pack.width, pack.height, pageName.c_str(), glyphs.size());
    std::string fnt = line;
    size_t i = 0;
    for (char32_t c : wanted) {
        const auto& g = glyphs[i];
        const auto& place = pack.places[i++];
        page.blit(g.picture, {0, 0, g.picture.width(), g.picture.height()}, place.x, place.y);
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      unsigned(c), place.x, place.y, place.w, place.h, g.left, base + g.top, g.advance);
        fnt += line;
    }
    page.writePng(tools::dirName(out).empty() ? pageName : tools::dirName(out) + "/" + pageName);
    tools::writeTextFile(out, fnt);
    return 0;
}

// The largest size at which every glyph (outline included) fits inside a cell.
double fittingSize(const tools::GlyphPainter& painter, const std::vector<char32_t>& glyphs,
                   tools::GlyphStyle style, int cellW, int cellH) {
    // Tries sizes downwards in half-pixel steps, so the first that fits is the largest tried; a
    // cell 40 high starts at 48. Each try paints all the glyphs, because the fit is judged on
    // finished pictures.
    for (double size = cellH * 1.2; size > 4; size -= 0.5) {
        style.size = size;
        bool fits = true;
        double top = 0, bottom = 0;
        for (char32_t c : glyphs) {
            auto g = painter.paint(c, style);
            fits = fits && g.picture.width() <= cellW;
            top = std::min(top, double(g.top));
            bottom = std::max(bottom, double(g.top + g.picture.height()));
        }
        // top and bottom span all glyphs about one baseline: a tall and a deep glyph may each fit
        // alone, yet not together.
        if (fits && bottom - top <= cellH) return size;
    }
    throw std::runtime_error("the glyphs do not fit their cells");
}

int buildCharMap(const tools::Args& args) {
    tools::GlyphPainter painter(args.all("font"));
    tools::GlyphStyle style = readStyle(args);
    std::string cell = args.need("cell");
    int cellW = 0, cellH = 0;
    if (std::sscanf(cell.c_str(), "%dx%d", &cellW, &cellH) != 2 || cellW <= 0 || cellH <= 0)
        throw std::runtime_error("--cell is WIDTHxHEIGHT, not " + cell);
    auto glyphs = orderedCodePoints(args.need("glyphs"));
    style.size = fittingSize(painter, glyphs, style, cellW, cellH);
    // Digits decide the baseline, so that every number sits at the same height.
    auto digit = painter.paint('0', style);
    // Centres the 0 in the cell. With cellH 40, height 30 and top -26 the baseline is 5 + 26 = 31,
    // and the picture covers rows 5 to 34.
    int baseline = (cellH - digit.picture.height()) / 2 - digit.top;
    tools::Surface atlas(cellW * int(glyphs.size()), cellH);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        auto g = painter.paint(glyphs[i], style);
        // Centred within its own cell: in cell 2 of width 24, a picture 20 wide starts at 48 + 2 =
        // 50.
        int x = int(i) * cellW + (cellW - g.picture.width()) / 2;
        // A glyph that would leave the cell is shifted inside. fittingSize has kept each picture
        // no taller than cellH, so the upper bound is never negative, as std::clamp needs.
        int y = std::clamp(baseline + g.top, 0, cellH - g.picture.height());
        atlas.blit(g.picture, {0, 0, g.picture.width(), g.picture.height()}, x, y);
    }
    atlas.writePng(args.need("out"));
    return 0;
}

int run(const tools::Args& args) {
    if (args.positional().size() != 1) throw std::runtime_error("usage: mirabel-font fnt|charmap [options]");
    if (args.positional()[0] == "fnt") return buildFnt(args);
    if (args.positional()[0] == "charmap") return buildCharMap(args);
    throw std::runtime_error("unknown mode " + args.positional()[0]);
}

}  // namespace

int main(int argc, char** argv) { return tools::runTool("mirabel-font", run, argc, argv); }
