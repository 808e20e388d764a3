#pragma once

#include <memory>
#include <string>

#include "engine/scene/LabelLayout.h"
#include "engine/scene/LabelText.h"
#include "engine/scene/Node.h"

namespace eng {

// A line or block of UTF-8 text drawn with a TTF font (a file, or the shipped system font),
// a bitmap font (.fnt) or a char-map atlas. The content size follows the laid-out text at
// once after every change. A missing font or atlas logs one line and leaves the label empty
// (it still keeps its string).
class Label : public Node {
public:
    enum class Type { TTF, SYSTEM_FONT, BMFONT, CHARMAP };

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT, float maxLineWidth = 0);
    // Cells of itemWidth x itemHeight hold the characters from startChar on, in code order.
    static Label* createWithCharMap(const std::string& atlasFile, int itemWidth, int itemHeight, int startChar);

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign, float maxLineWidth);
    bool initWithCharMap(const std::string& atlasFile, int itemWidth, int itemHeight, int startChar);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return utf8_; }
    Type getLabelType() const { return type_; }
    // False when the font or atlas could not be loaded.
    bool hasFont() const { return text_ != nullptr; }
    size_t getStringNumLines() const { return text_ ? text_->lineCount() : 0; }

    // Multiplies the node colour and opacity; white by default.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // A width > 0 wraps lines at it; a height > 0 fixes the box the text is aligned in.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return style_.dimensions; }
    void setWidth(float width) { setDimensions(width, style_.dimensions.height); }
    void setHeight(float height) { setDimensions(style_.dimensions.width, height); }
    // Wraps without fixing the box width (the box is the longest line).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return style_.maxLineWidth; }
    void setAlignment(TextHAlignment hAlign) { setAlignment(hAlign, style_.vAlign); }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, style_.vAlign); }
    void setVerticalAlignment(TextVAlignment vAlign) { setAlignment(style_.hAlign, vAlign); }
    TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
    TextVAlignment getVerticalAlignment() const { return style_.vAlign; }
    // Distance between baselines; 0 returns to the font's own.
    void setLineHeight(float height);
    float getLineHeight() const;

    // TTF and system-font labels only.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // The font file, fnt file or atlas file the label was made with (the font name for system fonts).
    const std::string& getFontName() const { return fontName_; }
    // The cell layout a char-map label was made with (zeros for other kinds).
    struct CharMapCells {
        int itemWidth = 0, itemHeight = 0, startChar = 0;
    };
    const CharMapCells& getCharMapCells() const { return charMapCells_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ~Label() override;

protected:
    Label() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);

private:
    void relayout();
    void chooseSystemFont();

    Type type_ = Type::SYSTEM_FONT;
    std::string utf8_;
    LabelStyle style_;
    std::unique_ptr<LabelText> text_;
    Color4B textColor_ = Color4B::WHITE;
    std::string fontName_;
    CharMapCells charMapCells_;
    float fontSize_ = 0;
};

}  // namespace eng
