#pragma once

#include <string>

#include "engine/base/Types.h"

// One treatment tool of the catalogue. The English name is the lookup key and the node name
// of the tool's icon in the tool bar.
struct T_PropBaseData {
    int id = 0;
    std::string cnName;
    std::string enName;
    std::string animateName;
    int animateStart = 0;
    int animateEnd = 0;
    int animateLoop = 0;
    eng::Vec2 anchorPoint{0.5f, 0.5f};
    float scaleMax = 0.0f;
    float scaleMin = 0.0f;
    std::string soundName;

    // "null" and the empty text both mean the tool is silent.
    bool hasSound() const { return !soundName.empty() && soundName != "null"; }
};
