#pragma once

#include "engine/scene/Node.h"

namespace eng {

// A window-sized container for a screen or a dialog; its position is its bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace eng
