#pragma once

#include <memory>
#include <vector>

#include "engine/scene/LabelGlyphLayout.h"
#include "engine/scene/LabelText.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"

namespace eng {

// Text drawn as one quad per glyph from the pictures of a bitmap font or char-map atlas.
class LabelGlyphText final : public LabelText {
public:
    // pages holds one texture per font page (null where a page failed to load).
    LabelGlyphText(std::shared_ptr<const LabelGlyphFont> font, std::vector<RefPtr<Texture2D>> pages);

    Size layout(const LabelStyle& style) override;
    void draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) override;
    size_t lineCount() const override { return layout_.lineCount; }
    float fontLineHeight() const override { return font_->lineHeight(); }
    const GlyphLayout& glyphLayout() const { return layout_; }

private:
    void appendQuad(const GlyphQuad& q, Texture2D& page, const AffineTransform& transform, const Color4B& color);

    std::shared_ptr<const LabelGlyphFont> font_;
    std::vector<RefPtr<Texture2D>> pages_;
    GlyphLayout layout_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng
