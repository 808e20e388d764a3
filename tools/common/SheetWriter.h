#pragma once

#include <string>
#include <vector>

#include "common/Surface.h"

namespace tools {

// One frame of a sprite sheet: where it sits in the sheet and what it was before trimming.
struct SheetFrame {
    std::string name;
    PixelRect place;     // in the sheet PNG, y from the top
    PixelRect trimmed;   // the kept rectangle inside the untrimmed picture, y from the top
    int sourceWidth = 0, sourceHeight = 0;
};

// The property list that indexes a sheet ("frames" + "metadata", format 2).
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFileName,
                       int sheetWidth, int sheetHeight);

}  // namespace tools
