#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/LabelGlyphFont.h"

namespace eng {

// A bitmap font in the AngelCode text format (.fnt): the info, common, page, char and
// kerning lines; unknown lines and keys are skipped.
class BMFont final : public LabelGlyphFont {
public:
    // Loads through FileUtils, cached by full path. Missing or unusable file: one log line
    // naming it, null.
    static std::shared_ptr<const BMFont> load(const std::string& fileName);
    static void purgeCache();

    // pagesFolder (ending with '/' or empty) is put before each page's file name. False when
    // the text lacks a usable common line or any page.
    bool parse(std::string_view text, const std::string& pagesFolder);

    bool glyph(char32_t c, GlyphMetrics& out) const override;
    float kerning(char32_t first, char32_t second) const override;
    float lineHeight() const override { return lineHeight_; }
    float base() const { return base_; }
    const std::string& pageFile(int page) const override;
    int pageCount() const override { return int(pages_.size()); }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Fields;
    void parseCommon(const Fields& f);
    void parsePage(const Fields& f, const std::string& folder);
    void parseChar(const Fields& f);
    void parseKerning(const Fields& f);
    static uint64_t pairKey(char32_t a, char32_t b) { return (uint64_t(a) << 32) | b; }

    float lineHeight_ = 0, base_ = 0;
    int pageTotal_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, GlyphMetrics> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;
};

}  // namespace eng
