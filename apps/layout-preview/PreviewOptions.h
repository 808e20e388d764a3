#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

// Command line of the layout previewer:
//   layout-preview --check FILE [--quiet] [--res DIR] [--preload SHEET]...
//   layout-preview FILE --out PNG [--size WxH] [--frame N | --play NAME --time S] [--res DIR] [--preload SHEET]...
struct PreviewOptions {
    bool check = false;
    bool quiet = false;  // --check says only what is wrong
    std::string file;
    std::string out;
    std::string resDir;
    std::vector<std::string> preload;
    std::optional<eng::Size> size;
    std::optional<int> frame;
    std::string play;
    float time = 0;
};

// False with a message in `error` when the arguments do not make one of the two forms.
bool parsePreviewOptions(int argc, const char* const* argv, PreviewOptions& out, std::string& error);
const char* previewUsage();
