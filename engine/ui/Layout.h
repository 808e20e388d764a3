#pragma once

#include <optional>

#include "engine/ui/Widget.h"

namespace eng::ui {

// A panel: a widget that holds others, with an optional solid background and optional
// clipping of its children to its rectangle. A touch-enabled panel swallows the touches that
// land on it, so it shields whatever lies behind.
class Layout : public Widget {
public:
    static Layout* create();

    // The background is drawn only once a colour is set.
    void setBackGroundColor(const Color3B& color);
    void removeBackGroundColor() { background_.reset(); }
    bool hasBackGroundColor() const { return background_.has_value(); }
    const Color3B& getBackGroundColor() const;
    // Multiplies the node's own opacity.
    void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    // Children are drawn, and take touches, only inside the rectangle.
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Layout() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return Layout::create(); }
    void copySpecialProperties(const Widget* model) override;

    std::optional<Color3B> background_;
    uint8_t backgroundOpacity_ = 255;
    bool clipping_ = false;
};

}  // namespace eng::ui
