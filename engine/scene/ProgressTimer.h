#pragma once

#include <vector>

#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Shows part of a sprite by a percentage: a bar that grows from its midpoint along the axes
// of its change rate, or a radial sweep clockwise from twelve o'clock around the midpoint.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    bool init() override { return init(nullptr); }
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Point of the sprite's box (0..1 each way) the bar grows from / the sweep turns around.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis: 1 grows that axis with the percentage, 0 keeps it whole.
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Radial only: sweep counter-clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The part of the box a bar shows, in 0..1 units of the box.
    static Rect barFraction(const Vec2& midpoint, const Vec2& rate, float percentage);
    // The outline a radial sweep shows, in 0..1 units of the box (empty at 0 %).
    static std::vector<Vec2> radialOutline(const Vec2& midpoint, float percentage, bool reverse);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ProgressTimer() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);

private:
    struct Mapping;
    void emitBar(const Mapping& m, const AffineTransform& transform, const Color4B& color);
    void emitRadial(const Mapping& m, const AffineTransform& transform, const Color4B& color);
    void addVertex(const Mapping& m, const Vec2& local, const AffineTransform& transform, const Color4B& color);

    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng
