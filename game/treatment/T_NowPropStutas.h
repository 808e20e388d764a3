#pragma once

#include <string>

// One tool of the bar in a treatment visit: its icon's node name and whether its work is done.
struct T_NowPropStutas {
    std::string name;
    bool done = false;
};
