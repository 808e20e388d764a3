/*
 * Draws text from glyph pictures. layout has to run first: it stores quads in label space, and
 * draw applies the current transform and colour to them, so moving or tinting the text needs no
 * new layout. Quads are gathered page by page, since one drawTriangles call takes a single
 * texture.
 */
#include "engine/scene/LabelGlyphText.h"

#include <utility>

namespace eng {

LabelGlyphText::LabelGlyphText(std::shared_ptr<const LabelGlyphFont> font, std::vector<RefPtr<Texture2D>> pages)
    : font_(std::move(font)), pages_(std::move(pages)) {}

Size LabelGlyphText::layout(const LabelStyle& style) {
    GlyphLayoutParams params;
    params.maxLineWidth = style.maxLineWidth;
    params.boxWidth = style.dimensions.width;
    params.boxHeight = style.dimensions.height;
    params.hAlign = style.hAlign;
    params.vAlign = style.vAlign;
    params.lineHeight = style.lineHeight;
    layout_ = layoutGlyphs(*font_, style.text, params);
    return layout_.size;
}

void LabelGlyphText::appendQuad(const GlyphQuad& q, Texture2D& page, const AffineTransform& transform,
                                const Color4B& color) {
    // Both sizes are nonzero, as draw skips pages without pixels. On a 256x128 page a glyph at
    // (32,16) of 16x24 gets u from 0.125 to 0.1875 and v from 0.125 to 0.3125.
    float tw = float(page.getPixelsWide()), th = float(page.getPixelsHigh());
    float u0 = q.texRect.getMinX() / tw, u1 = q.texRect.getMaxX() / tw;
    float v0 = q.texRect.getMinY() / th, v1 = q.texRect.getMaxY() / th;
    // Corners bottom-left, bottom-right, top-left, top-right; texture rows run from the top.
    const Vec2 corners[4] = {{q.local.getMinX(), q.local.getMinY()}, {q.local.getMaxX(), q.local.getMinY()},
                             {q.local.getMinX(), q.local.getMaxY()}, {q.local.getMaxX(), q.local.getMaxY()}};
    // The bottom corners take the larger v, which keeps the picture upright.
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v1, v1, v0, v0};
    int base = int(vertices_.size());
    for (int k = 0; k < 4; ++k) {
        Vec2 d = transform.apply(corners[k]);
        vertices_.push_back({d.x, d.y, color, us[k], vs[k]});
    }
    for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
}

void LabelGlyphText::draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) {
    for (size_t page = 0; page < pages_.size(); ++page) {
        Texture2D* texture = pages_[page].get();
        // A page that failed to load loses only its own glyphs; the other pages are still drawn.
        if (!texture || texture->getPixelsWide() == 0 || texture->getPixelsHigh() == 0) continue;
        // The buffers are members, so their storage is reused from page to page and from draw to
        // draw.
        vertices_.clear();
        indices_.clear();
        for (const GlyphQuad& q : layout_.quads)
            if (size_t(q.page) == page) appendQuad(q, *texture, transform, color);
        if (!indices_.empty())
            renderer.drawTriangles(texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                                   int(indices_.size()), BlendMode::Alpha);
    }
}

}  // namespace eng
