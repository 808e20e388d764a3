/*
 * Measures and draws single lines of text with SDL_ttf. Each public method gets its face from
 * font(), which starts the library on first use, opens the file at a whole pixel size and caches
 * the result. Drawn text is converted to tightly packed RGBA rows and moved into an Image.
 * TextRasterizer::get() returns one shared instance unless set() has installed another rasterizer.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/media/TextRasterizer.h"
#include "engine/scene/LabelSystemFont.h"

namespace eng {
namespace {

// TTF text through SDL_ttf. Opened fonts are kept per (file, pixel size): labels of one
// screen share a handful of them, and opening a face is far dearer than drawing a line.
class TtfRasterizer final : public TextRasterizer {
public:
    ~TtfRasterizer() override {
        // Faces are closed while the library is still running; TTF_Quit comes last.
        for (auto& entry : fonts_) TTF_CloseFont(entry.second);
        if (initialised_) TTF_Quit();
    }

    // Size 12 is just a probe, but the opened face stays in the cache and a failure is remembered
    // in failed_.
    bool canOpen(const std::string& fontPath) override { return font(fontPath, 12) != nullptr; }

    FontMetrics metrics(const std::string& fontPath, float size) override {
        TTF_Font* f = font(fontPath, size);
        if (!f) return {};
        return {float(TTF_FontLineSkip(f)), float(TTF_FontAscent(f))};
    }

    float measure(const std::string& fontPath, float size, std::string_view utf8) override {
        TTF_Font* f = font(fontPath, size);
        if (!f || utf8.empty()) return 0;
        int w = 0, h = 0;
        // SDL_ttf needs a terminated string and a string_view need not be one, hence the copy.
        if (TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) != 0) return 0;
        return float(w);
    }

    bool render(const std::string& fontPath, float size, std::string_view utf8, Image& out) override {
        out = Image();
        TTF_Font* f = font(fontPath, size);
        if (!f || utf8.empty()) return false;
        SDL_Surface* text = TTF_RenderUTF8_Blended(f, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
        if (!text) return false;
        // ABGR8888 in memory is the byte order r, g, b, a that Image keeps.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(text);
        if (!rgba) return false;
        // Rows are copied one by one because a surface's pitch may exceed width * 4, while the
        // vector has no padding.
        std::vector<uint8_t> pixels(size_t(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&pixels[size_t(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        size_t(rgba->w) * 4);
        bool ok = out.initWithRGBA(rgba->w, rgba->h, std::move(pixels));
        SDL_FreeSurface(rgba);
        return ok;
    }

private:
    static constexpr size_t kMaxOpenFonts = 32;

    TTF_Font* font(const std::string& path, float size) {
        if (!initialised_) {
            if (TTF_Init() != 0) {
                log("text: the font library failed to start: %s", TTF_GetError());
                return nullptr;
            }
            initialised_ = true;
        }
        // Sizes are rounded to whole pixels and never fall below 1: 12.4 shares the face of 12,
        // and 0.3 becomes 1.
        int points = std::max(1, int(std::lround(size)));
        auto key = std::make_pair(path, points);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        // Failures are kept per path, not per size, so one failed open rules out every size that
        // is not already cached.
        if (failed_.count(path)) return nullptr;
        // A path ending in this suffix names no file of its own: the suffix is cut off and the
        // remaining file is opened with SDL_ttf's bold style. The cache key keeps the suffix, so
        // the plain and bold faces stay separate.
        const std::string_view suffix = kSyntheticBold;
        const bool bold = path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
        const std::string file = bold ? path.substr(0, path.size() - suffix.size()) : path;
        TTF_Font* f = TTF_OpenFont(file.c_str(), points);
        if (!f) {
            // One line per bad file, not one per label.
            failed_.insert(path);
            log("can't open font file(%s): %s", path.c_str(), TTF_GetError());
            return nullptr;
        }
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        // The whole cache is dropped at once, before the new face is stored. This invalidates
        // every TTF_Font pointer returned earlier, so callers must use theirs before calling
        // font() again.
        if (fonts_.size() >= kMaxOpenFonts) closeAll();
        fonts_.emplace(key, f);
        return f;
    }

    void closeAll() {
        for (auto& entry : fonts_) TTF_CloseFont(entry.second);
        fonts_.clear();
    }

    bool initialised_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> failed_;
};

// Not owned; it has to stay alive for as long as it is installed.
TextRasterizer* g_override = nullptr;

}  // namespace

TextRasterizer& TextRasterizer::get() {
    // Built on the first call even when an override is set, but the font library starts only once
    // a font is asked for.
    static TtfRasterizer ttf;
    return g_override ? *g_override : ttf;
}

void TextRasterizer::set(TextRasterizer* rasterizer) { g_override = rasterizer; }

}  // namespace eng
