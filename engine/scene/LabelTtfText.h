#pragma once

#include <string>
#include <vector>

#include "engine/media/Image.h"
#include "engine/scene/LabelText.h"
#include "engine/scene/Texture2D.h"

namespace eng {

// TTF text: laid out here, turned into one picture by the TextRasterizer and drawn as one
// quad tinted by the label's colour. The picture is redrawn only after the layout changed.
class LabelTtfText final : public LabelText {
public:
    // fontPath: a full path, or empty for a label that shows nothing.
    LabelTtfText(std::string fontPath, float fontSize);
    void setFont(const std::string& fontPath, float fontSize);
    const std::string& fontPath() const { return fontPath_; }
    float fontSize() const { return fontSize_; }

    Size layout(const LabelStyle& style) override;
    void draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) override;
    size_t lineCount() const override { return lines_.size(); }
    float fontLineHeight() const override { return lineHeight_; }
    // Builds the picture now if the layout changed (drawing does it otherwise).
    Texture2D* texture();

private:
    struct Line {
        std::string utf8;
        float x = 0, top = 0;  // from the box's top-left, y down
    };
    void rasterize();

    std::string fontPath_;
    float fontSize_;
    float lineHeight_ = 0;
    std::vector<Line> lines_;
    Size box_;
    bool dirty_ = true;
    RefPtr<Texture2D> texture_;
};

}  // namespace eng
