#pragma once

#include <string>

#include "common/Surface.h"

namespace tools {

// Renders SVG text at its own size times `scale` (rounded up to whole pixels).
// `where` names the source in error messages.
Surface renderSvg(const std::string& svgText, const std::string& where, double scale = 1.0);

}  // namespace tools
