/*
 * Loads bitmap font descriptions in the text format and answers glyph, kerning and page lookups
 * from them. load resolves the path, looks in a cache keyed by the full path, and otherwise parses
 * the file. parse cuts the text into lines, splits each into Fields and hands it to the handler
 * for its tag, which fills the tables. Fonts are shared as const objects, so one that is in use
 * survives purgeCache.
 */
#include "engine/scene/BMFont.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

// Pages beyond this are refused: a hostile file must not make us reserve huge tables.
constexpr int kMaxPages = 64;
// The highest Unicode code point.
constexpr long kMaxCodePoint = 0x10FFFF;

std::map<std::string, std::shared_ptr<const BMFont>>& cache() {
    static std::map<std::string, std::shared_ptr<const BMFont>> fonts;
    return fonts;
}

// Keeps the final slash so that a page's file name can be appended directly; a path without a
// slash gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The key=value pairs of one line; values may be quoted and then hold spaces.
struct BMFont::Fields {
    // The tag and pairs are views into the parsed text, which must outlive this object.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;

    explicit Fields(std::string_view line) {
        size_t i = skipSpaces(line, 0);
        size_t tagEnd = line.find_first_of(" \t", i);
        tag = line.substr(i, tagEnd == std::string_view::npos ? std::string_view::npos : tagEnd - i);
        // A line with only a tag leaves npos here, and the loop is skipped.
        i = tagEnd;
        while (i != std::string_view::npos && (i = skipSpaces(line, i)) < line.size()) i = readPair(line, i);
    }

    // A missing key or a value that does not start with a number gives the fallback. Parsing stops
    // at the first character that does not fit, so "12.5" gives 12.
    long number(std::string_view key, long fallback = 0) const {
        std::string_view v = text(key);
        long out = fallback;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        return ec == std::errc() ? out : fallback;
    }

    // The first pair with the key wins; a missing key and an empty value look the same.
    std::string_view text(std::string_view key) const {
        for (auto& [k, v] : pairs)
            if (k == key) return v;
        return {};
    }

private:
    static size_t skipSpaces(std::string_view s, size_t i) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        return i;
    }

    // Returns where to go on reading, or npos at the end of the line.
    size_t readPair(std::string_view s, size_t i) {
        size_t eq = s.find('=', i);
        size_t space = s.find_first_of(" \t", i);
        // A word without its own '=' is skipped: in "foo bar=1" the '=' lies beyond the first
        // space, so reading resumes at that space.
        if (eq == std::string_view::npos || eq > space) return space;
        std::string_view key = s.substr(i, eq - i);
        size_t v = eq + 1;
        if (v < s.size() && s[v] == '"') {
            // In file="my font.png" the opening quote is at 5 and the closing one at 17, so 17 - 5
            // - 1 = 11 characters are taken. Without a closing quote the value runs to the end of
            // the line.
            size_t close = s.find('"', v + 1);
            size_t end = close == std::string_view::npos ? s.size() : close;
            pairs.emplace_back(key, s.substr(v + 1, end - v - 1));
            return close == std::string_view::npos ? s.size() : close + 1;
        }
        // Stopping at '\r' keeps the carriage return of a CRLF line out of the last value.
        size_t end = s.find_first_of(" \t\r", v);
        pairs.emplace_back(key, s.substr(v, end == std::string_view::npos ? std::string_view::npos : end - v));
        return end;
    }
};

std::shared_ptr<const BMFont> BMFont::load(const std::string& fileName) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (full.empty()) {
        log("can't find file(%s)", fileName.c_str());
        return nullptr;
    }
    // The full path is the key, so different names that resolve to the same file share one font.
    if (auto it = cache().find(full); it != cache().end()) return it->second;
    auto font = std::make_shared<BMFont>();
    // A font that fails to parse is not cached, so the next load reads the file again.
    if (!font->parse(FileUtils::getInstance()->getStringFromFile(full), folderOf(full))) {
        log("bitmap font file(%s) has no usable common or page line", fileName.c_str());
        return nullptr;
    }
    cache()[full] = font;
    return font;
}

void BMFont::purgeCache() { cache().clear(); }

bool BMFont::parse(std::string_view text, const std::string& pagesFolder) {
    using Handler = void (*)(BMFont&, const Fields&, const std::string&);
    // Tags must match exactly, so a "chars" line does not reach the "char" handler. Lines with
    // other tags are ignored.
    static const std::pair<std::string_view, Handler> kHandlers[] = {
        {"common", [](BMFont& f, const Fields& l, const std::string&) { f.parseCommon(l); }},
        {"page", [](BMFont& f, const Fields& l, const std::string& dir) { f.parsePage(l, dir); }},
        {"char", [](BMFont& f, const Fields& l, const std::string&) { f.parseChar(l); }},
        {"kerning", [](BMFont& f, const Fields& l, const std::string&) { f.parseKerning(l); }},
    };
    size_t begin = 0;
    while (begin < text.size()) {
        size_t nl = text.find('\n', begin);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        Fields line(text.substr(begin, end - begin));
        for (auto& [tag, handler] : kHandlers)
            if (line.tag == tag) handler(*this, line, pagesFolder);
        // For a last line without a newline this passes the end of the text and stops the loop.
        begin = end + 1;
    }
    // A font needs a positive line height and at least one named page; missing glyphs do not make
    // it fail.
    bool pagesKnown = std::any_of(pages_.begin(), pages_.end(), [](auto& p) { return !p.empty(); });
    return lineHeight_ > 0 && pagesKnown;
}

void BMFont::parseCommon(const Fields& f) {
    lineHeight_ = float(f.number("lineHeight"));
    base_ = float(f.number("base"));
    // Clamped to 1..64, so a count of 100 becomes 64. The table only grows here, which keeps names
    // from page lines that came before the common line.
    pageTotal_ = int(std::clamp(f.number("pages", 1), 1L, long(kMaxPages)));
    if (pages_.size() < size_t(pageTotal_)) pages_.resize(size_t(pageTotal_));
}

void BMFont::parsePage(const Fields& f, const std::string& folder) {
    long id = f.number("id", -1);
    std::string_view file = f.text("file");
    // A missing id reads as -1 and is dropped like one out of range, before it can size the table.
    if (id < 0 || id >= kMaxPages || file.empty()) return;
    if (size_t(id) >= pages_.size()) pages_.resize(size_t(id) + 1);
    pages_[size_t(id)] = folder + std::string(file);
}

void BMFont::parseChar(const Fields& f) {
    long id = f.number("id", -1);
    if (id < 0 || id > kMaxCodePoint) return;
    GlyphMetrics g;
    // Negative sizes become 0, while offsets and positions keep their sign.
    g.rect = Rect(float(f.number("x")), float(f.number("y")), float(std::max(0L, f.number("width"))),
                  float(std::max(0L, f.number("height"))));
    g.xOffset = float(f.number("xoffset"));
    g.yOffset = float(f.number("yoffset"));
    g.xAdvance = float(f.number("xadvance"));
    // Only the number's range is limited here. Whether the page has a file is checked in glyph(),
    // since its page line may come later.
    g.page = int(std::clamp(f.number("page"), 0L, long(kMaxPages - 1)));
    glyphs_[char32_t(id)] = g;
}

void BMFont::parseKerning(const Fields& f) {
    long a = f.number("first", -1), b = f.number("second", -1);
    // The range is checked before the values are narrowed to char32_t.
    if (a < 0 || b < 0 || a > kMaxCodePoint || b > kMaxCodePoint) return;
    kerning_[pairKey(char32_t(a), char32_t(b))] = float(f.number("amount"));
}

// On false, out is left untouched.
bool BMFont::glyph(char32_t c, GlyphMetrics& out) const {
    auto it = glyphs_.find(c);
    if (it == glyphs_.end()) return false;
    // A glyph on a page the file never named cannot be drawn.
    if (pageFile(it->second.page).empty()) return false;
    out = it->second;
    return true;
}

// A pair the file does not list gives 0, so the result can be added to an advance without a check.
float BMFont::kerning(char32_t first, char32_t second) const {
    auto it = kerning_.find(pairKey(first, second));
    return it == kerning_.end() ? 0.0f : it->second;
}

// An unknown page gives a reference to a static empty string, so the reference is valid in that
// case too. A reference to a page name lasts only as long as the font.
const std::string& BMFont::pageFile(int page) const {
    static const std::string kNone;
    return page >= 0 && size_t(page) < pages_.size() ? pages_[size_t(page)] : kNone;
}

}  // namespace eng
