/*
 * Lays out TTF text as positioned lines, then paints them into one white picture that is drawn as
 * a tinted quad. layout() measures and breaks the text and marks the picture stale; texture(),
 * which draw() calls, repaints it only then. Line positions count down from the top of the box,
 * while the quad is placed in label space with y up.
 */
#include "engine/scene/LabelTtfText.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/media/TextRasterizer.h"
#include "engine/scene/Renderer.h"

namespace eng {
namespace {

// Source-over of a white line onto the white-on-transparent picture.
void blitLine(const Image& line, int left, int top, Image& into) {
    std::vector<uint8_t>& dst = into.pixels();
    const std::vector<uint8_t>& src = line.pixels();
    // Starting at -top and -left skips the part of the line outside the picture: with top = -3 the
    // first row copied is 3. Text larger than its box is cut this way.
    for (int y = std::max(0, -top); y < line.height() && top + y < into.height(); ++y) {
        for (int x = std::max(0, -left); x < line.width() && left + x < into.width(); ++x) {
            size_t s = (size_t(y) * line.width() + x) * 4;
            size_t d = (size_t(top + y) * into.width() + left + x) * 4;
            unsigned a = src[s + 3];
            if (a == 0) continue;
            dst[d] = dst[d + 1] = dst[d + 2] = 255;
            // Coverage adds up without passing 255 where lines overlap: 128 over 128 gives 128 +
            // 128 * 127 / 255 = 191.
            dst[d + 3] = uint8_t(a + dst[d + 3] * (255 - a) / 255);
        }
    }
}

}  // namespace

LabelTtfText::LabelTtfText(std::string fontPath, float fontSize) : fontPath_(std::move(fontPath)), fontSize_(fontSize) {}

// Leaves lines_ and box_ as measured with the old font, so layout() must run again before the next
// draw.
void LabelTtfText::setFont(const std::string& fontPath, float fontSize) {
    fontPath_ = fontPath;
    fontSize_ = fontSize;
    dirty_ = true;
}

Size LabelTtfText::layout(const LabelStyle& style) {
    dirty_ = true;
    lines_.clear();
    box_ = Size::ZERO;
    lineHeight_ = 0;
    if (fontPath_.empty()) return box_;
    TextRasterizer& r = TextRasterizer::get();
    // lineHeight_ keeps the font's own distance even when the style overrides it, since
    // fontLineHeight() reports it.
    lineHeight_ = r.metrics(fontPath_, fontSize_).lineHeight;
    float lineHeight = style.lineHeight > 0 ? style.lineHeight : lineHeight_;
    const std::u32string& text = style.text;
    // Ranges count code points, but the rasteriser takes UTF-8, so each run is cut out and encoded
    // again.
    auto measure = [&](size_t b, size_t e) { return r.measure(fontPath_, fontSize_, encodeUtf8(text.substr(b, e - b))); };
    float wrap = style.dimensions.width > 0 ? style.dimensions.width : style.maxLineWidth;
    std::vector<LineRange> ranges = breakLines(text, wrap, measure);

    std::vector<float> widths;
    float textWidth = 0;
    for (const LineRange& range : ranges) {
        widths.push_back(measure(range.begin, range.end));
        textWidth = std::max(textWidth, widths.back());
    }
    float textHeight = lineHeight * float(ranges.size());
    box_ = Size(style.dimensions.width > 0 ? style.dimensions.width : textWidth,
                style.dimensions.height > 0 ? style.dimensions.height : textHeight);
    // Two lines of 20 centred in a box 100 high give top = (100 - 40) * 0.5 = 30, so the lines
    // start at 30 and 50. Text taller than the box makes top negative for CENTER and BOTTOM.
    float top = verticalAlignOffset(style.vAlign, box_.height, textHeight);
    for (size_t i = 0; i < ranges.size(); ++i) {
        std::string utf8 = encodeUtf8(text.substr(ranges[i].begin, ranges[i].end - ranges[i].begin));
        lines_.push_back({std::move(utf8), alignOffset(style.hAlign, box_.width, widths[i]), top + lineHeight * float(i)});
    }
    return box_;
}

void LabelTtfText::rasterize() {
    // Cleared before the early return, so an empty label isn't tried again on every draw.
    dirty_ = false;
    int w = int(std::ceil(box_.width)), h = int(std::ceil(box_.height));
    bool anyText = std::any_of(lines_.begin(), lines_.end(), [](const Line& l) { return !l.utf8.empty(); });
    if (w <= 0 || h <= 0 || !anyText) {
        texture_ = nullptr;
        return;
    }
    Image picture;
    picture.initWithRGBA(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 0));
    Image line;
    for (const Line& l : lines_)
        if (!l.utf8.empty() && TextRasterizer::get().render(fontPath_, fontSize_, l.utf8, line))
            blitLine(line, int(std::lround(l.x)), int(std::lround(l.top)), picture);
    if (texture_)
        texture_->updateImage(picture);
    else
        texture_ = Texture2D::createWithImage(picture);
}

Texture2D* LabelTtfText::texture() {
    if (dirty_) rasterize();
    return texture_.get();
}

void LabelTtfText::draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) {
    Texture2D* t = texture();
    if (!t) return;
    // The picture covers the box from its top; its size is the box rounded up.
    float w = float(t->getPixelsWide()), h = float(t->getPixelsHigh());
    // Keeps the picture's top on the box's top: a box 30.5 high has a picture of 31 rows, so
    // bottom is -0.5 and the spare half unit hangs below.
    float bottom = box_.height - h;
    const Vec2 corners[4] = {{0, bottom}, {w, bottom}, {0, bottom + h}, {w, bottom + h}};
    // v runs from 1 at the bottom corners to 0 at the top ones because the picture's rows start at
    // the top.
    static constexpr float kU[4] = {0, 1, 0, 1}, kV[4] = {1, 1, 0, 0};
    Vertex quad[4];
    for (int k = 0; k < 4; ++k) {
        Vec2 d = transform.apply(corners[k]);
        quad[k] = {d.x, d.y, color, kU[k], kV[k]};
    }
    renderer.drawQuad(t, quad, BlendMode::Alpha);
}

}  // namespace eng
