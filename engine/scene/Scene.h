#pragma once

#include "engine/scene/Node.h"

namespace eng {

// Root of what the director shows: window-sized, its origin at the bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace eng
