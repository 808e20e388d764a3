#pragma once

#include "engine/base/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// Scenery that scrolls sideways at its own pace: one sheet frame laid twice side by side,
// moved left and stepped back by a picture's width once the first has left the screen. The frame's last
// column repeats its first, so the pair steps by its width less one (as the ground does).
// Two large sprites a layer keep the scrolling scenery cheap to draw.
class miniParallaxStrip {
public:
    void build(eng::Node* parent, const char* frame, eng::Size canvas, float y, int zOrder);
    void scroll(float d);

private:
    eng::Sprite* parts_[2] = {nullptr, nullptr};
    float width_ = 0;
    float offset_ = 0;  // x of the leading part, in (-width_, 0]
};
