#pragma once

#include <string>
#include <vector>

#include "common/SvgTemplate.h"

namespace tools {

// One picture to render into a sheet.
struct FrameSpec {
    std::string name;    // frame name in the plist, e.g. "pub_clock_bg.png"
    std::string svg;     // template, relative to the art folder
    Params params;       // template parameters
    double scale = 1.0;
    bool trim = true;
    std::string where;   // "file:line" for messages
};

struct SheetSpec {
    int padding = 2;
    int maxSide = 4096;
    std::vector<FrameSpec> frames;
    std::vector<std::string> inputs;  // every description and table file read
};

// Reads a sheet description. Lines:
//   padding N | maxside N
//   frame NAME SVG [scale=S] [notrim] [table=FILE] [key=value ...]   (key="a b" for spaces)
//   include FILE
// With table=FILE (relative to the art folder; a header row of parameter names, then one
// row per variant) the line makes one frame per row and "%d" in NAME becomes the row's
// "n" column, or its 1-based row number when there is none.
SheetSpec readSheetSpec(const std::string& path, const std::string& artRoot);

}  // namespace tools
