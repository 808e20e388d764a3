#pragma once

#include <string>

namespace eng {

// Full path of the TTF that draws a system-font label: the named file when it is one we
// can find, else the shipped sans-serif (bold when the name asks for it), or the shipped CJK
// font when the text needs it. Empty when none is installed (logged once).
// A bold name with CJK text gets the CJK font marked with kSyntheticBold: the CJK font has
// no bold face, so the text rasteriser emboldens its strokes instead.
std::string systemFontPath(const std::string& fontName, bool cjkText);

// Appended to a font path: open the face with synthetic bold.
constexpr const char* kSyntheticBold = "#bold";

}  // namespace eng
