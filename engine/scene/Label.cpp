/*
 * Ties a string, a style and a font-specific LabelText together as a scene node. Each init
 * function records the font and style, tries to build text_, decodes the string if it takes one,
 * and ends in relayout, which copies the laid-out size to the node. The setters store a changed
 * value and run the same relayout, so the size is current when they return. A null text_ is a
 * normal state meaning no usable font: layout gives a zero size and draw does nothing.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/CharMap.h"
#include "engine/scene/LabelGlyphText.h"
#include "engine/scene/LabelSystemFont.h"
#include "engine/scene/LabelTtfText.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

// Stands in for a requested size of zero or less in the TTF and system-font labels.
constexpr float kDefaultFontSize = 12;

// Adding 127 rounds to the nearest value: 200 by 200 gives 40127 / 255 = 157, where plain division
// would give 156.
uint8_t multiply(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * b + 127) / 255); }

}  // namespace

Label* Label::create() { return createRef<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = createRef<Label>();
    if (label) label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = createRef<Label>();
    if (label) label->initWithSystemFont(text, fontName, fontSize, dimensions, hAlign, vAlign);
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               float maxLineWidth) {
    auto* label = createRef<Label>();
    if (label) label->initWithBMFont(fntFile, text, hAlign, maxLineWidth);
    return label;
}

Label* Label::createWithCharMap(const std::string& atlasFile, int itemWidth, int itemHeight, int startChar) {
    auto* label = createRef<Label>();
    if (label) label->initWithCharMap(atlasFile, itemWidth, itemHeight, startChar);
    return label;
}

Label::~Label() = default;

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlign, TextVAlignment vAlign) {
    type_ = Type::TTF;
    fontName_ = fontFile;
    fontSize_ = fontSize > 0 ? fontSize : kDefaultFontSize;
    style_.dimensions = dimensions;
    style_.hAlign = hAlign;
    style_.vAlign = vAlign;
    // A file that can't be found is not a failed init: the function still returns true, and
    // hasFont() tells the caller.
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (full.empty())
        log("can't find file(%s)", fontFile.c_str());
    else
        text_ = std::make_unique<LabelTtfText>(full, fontSize_);
    utf8_ = text;
    style_.text = decodeUtf8(text);
    relayout();
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    type_ = Type::SYSTEM_FONT;
    fontName_ = fontName;
    fontSize_ = fontSize > 0 ? fontSize : kDefaultFontSize;
    style_.dimensions = dimensions;
    style_.hAlign = hAlign;
    style_.vAlign = vAlign;
    utf8_ = text;
    style_.text = decodeUtf8(text);
    // Needs style_.text already decoded, since the choice of font depends on the characters in it,
    // and must precede relayout, which measures with that font.
    chooseSystemFont();
    relayout();
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                           float maxLineWidth) {
    type_ = Type::BMFONT;
    fontName_ = fntFile;
    style_.hAlign = hAlign;
    style_.maxLineWidth = maxLineWidth;
    if (auto font = BMFont::load(fntFile)) {
        std::vector<RefPtr<Texture2D>> pages;
        // An empty file name still adds a null entry, because a glyph's page number is used as an
        // index into this list.
        for (int i = 0; i < font->pageCount(); ++i)
            pages.emplace_back(font->pageFile(i).empty() ? nullptr : TextureCache::getInstance()->addImage(font->pageFile(i)));
        text_ = std::make_unique<LabelGlyphText>(font, std::move(pages));
    }
    utf8_ = text;
    style_.text = decodeUtf8(text);
    relayout();
    return true;
}

bool Label::initWithCharMap(const std::string& atlasFile, int itemWidth, int itemHeight, int startChar) {
    type_ = Type::CHARMAP;
    fontName_ = atlasFile;
    charMapCells_ = CharMapCells{itemWidth, itemHeight, startChar};
    Texture2D* atlas = TextureCache::getInstance()->addImage(atlasFile);
    // Both cell sides must be positive and the first character not negative, as the cast to
    // char32_t below would turn -1 into a huge code.
    if (atlas && itemWidth > 0 && itemHeight > 0 && startChar >= 0) {
        auto map = std::make_shared<CharMap>(atlasFile, atlas->getContentSize(), itemWidth, itemHeight, char32_t(startChar));
        text_ = std::make_unique<LabelGlyphText>(std::move(map), std::vector<RefPtr<Texture2D>>{RefPtr<Texture2D>(atlas)});
    } else if (atlas) {
        log("char-map atlas(%s): bad cell %dx%d or first character %d", atlasFile.c_str(), itemWidth, itemHeight,
            startChar);
    }
    // The string is usually still empty here. An empty text counts as one line, so with a valid
    // atlas and no fixed box the size is zero wide and one line high.
    relayout();
    return true;
}

// Picks the font file by name and by whether the text holds CJK characters, so a change of string
// can change the file. Without a path the label loses its font until a later string finds one.
void Label::chooseSystemFont() {
    std::string path = systemFontPath(fontName_, containsCjk(style_.text));
    if (path.empty()) {
        text_.reset();
        return;
    }
    // The cast gives null for an empty text_ as well, so the first call and a call after a lost
    // font both build a new object. An existing one is kept, and its font is reset only when the
    // path differs.
    auto* ttf = dynamic_cast<LabelTtfText*>(text_.get());
    if (!ttf)
        text_ = std::make_unique<LabelTtfText>(path, fontSize_);
    else if (ttf->fontPath() != path)
        ttf->setFont(path, fontSize_);
}

void Label::relayout() {
    setContentSize(text_ ? text_->layout(style_) : Size::ZERO);
}

void Label::setString(const std::string& text) {
    // Compares the UTF-8 form, so setting the same string again costs neither decoding nor layout.
    if (text == utf8_) return;
    utf8_ = text;
    style_.text = decodeUtf8(text);
    if (type_ == Type::SYSTEM_FONT) chooseSystemFont();
    relayout();
}

void Label::setDimensions(float width, float height) {
    Size d(width, height);
    if (d == style_.dimensions) return;
    style_.dimensions = d;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    if (width == style_.maxLineWidth) return;
    style_.maxLineWidth = width;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    if (hAlign == style_.hAlign && vAlign == style_.vAlign) return;
    style_.hAlign = hAlign;
    style_.vAlign = vAlign;
    relayout();
}

void Label::setLineHeight(float height) {
    if (height == style_.lineHeight) return;
    style_.lineHeight = height;
    relayout();
}

float Label::getLineHeight() const {
    // A positive line height set by the caller wins over the font's; with neither a set height nor
    // a font the answer is 0.
    if (style_.lineHeight > 0) return style_.lineHeight;
    return text_ ? text_->fontLineHeight() : 0.0f;
}

void Label::setFontSize(float size) {
    auto* ttf = dynamic_cast<LabelTtfText*>(text_.get());
    if (size <= 0 || size == fontSize_) return;
    // Stored even when there is no TTF text to resize: a system-font label that gains a font later
    // is built with this size.
    fontSize_ = size;
    if (!ttf) return;
    ttf->setFont(ttf->fontPath(), size);
    relayout();
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!text_ || utf8_.empty()) return;
    const Color3B& tint = getDisplayedColor();
    // The tint is worked out at each draw, so colour and opacity changes need no relayout. Opaque
    // text at displayed opacity 128 gets alpha (255 * 128 + 127) / 255 = 128.
    Color4B color(multiply(textColor_.r, tint.r), multiply(textColor_.g, tint.g), multiply(textColor_.b, tint.b),
                  multiply(textColor_.a, getDisplayedOpacity()));
    if (color.a == 0) return;
    text_->draw(renderer, transform, color);
}

}  // namespace eng
