#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/LabelLayout.h"

namespace eng {

class Renderer;

// What a label asks of its text: the words and the box they are laid out in.
struct LabelStyle {
    std::u32string text;
    Size dimensions;  // 0 on an axis: the text's own extent
    float maxLineWidth = 0;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    float lineHeight = 0;  // 0: the font's
};

// The drawing side of a label, one kind per font technology.
class LabelText {
public:
    virtual ~LabelText() = default;
    // Lays the text out; returns the content size.
    virtual Size layout(const LabelStyle& style) = 0;
    // transform maps the label's space to the device.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) = 0;
    virtual size_t lineCount() const = 0;
    // The font's own distance between lines.
    virtual float fontLineHeight() const = 0;
};

// Offset of the text block from the top of a box, by vertical alignment.
inline float verticalAlignOffset(TextVAlignment align, float boxHeight, float textHeight) {
    static constexpr float kFactor[] = {0.0f, 0.5f, 1.0f};
    return (boxHeight - textHeight) * kFactor[int(align)];
}

}  // namespace eng
