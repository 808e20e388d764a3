#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// A textured quad. It borrows its texture and frame from the caches (holding a reference).
// A missing file or frame leaves it empty, drawing nothing, so screens keep working.
class Sprite : public Node {
public:
    static Sprite* create();
    // Missing file: one log line, an empty sprite.
    static Sprite* create(const std::string& fileName);
    // Missing frame: one log line, null.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    void setSpriteFrame(SpriteFrame* frame);
    // Missing frame: one log line, the sprite is left as it was.
    void setSpriteFrame(const std::string& frameName);
    // The frame last set (made on the fly for textures and rects set directly).
    SpriteFrame* getSpriteFrame() const;
    // Whole picture of the file or texture; the content size becomes its size.
    void setTexture(const std::string& fileName);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Part of the texture in pixels (y from the top); untrimmed: the content size becomes rect's.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, const Vec2& offset, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    // Bottom-left of the drawn rect within the content box (not zero for trimmed frames).
    Vec2 getOffsetPosition() const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // Device-space corners of the last draw (bottom-left, bottom-right, top-left, top-right).
    const Vertex* getQuad() const { return quad_; }

protected:
    void onDisplayedColorChanged() override;

private:
    void refreshTexCoords();
    void refreshPositions(const AffineTransform& transform);

    // What an unchanged frame reads comes first, together; then what a moved one adds.
    RefPtr<Texture2D> texture_;
    BlendMode blend_ = BlendMode::Alpha;
    bool geometryDirty_ = true;
    bool flippedX_ = false, flippedY_ = false;
    Vertex quad_[4]{};
    Rect rect_;
    Vec2 frameOffset_;
    mutable RefPtr<SpriteFrame> frame_;
};

}  // namespace eng
