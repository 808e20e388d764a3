#pragma once

#include <string>

namespace eng {

// Full path of the TTF that draws a system-font label: the named file when it is one we
// can find, else the shipped sans-serif (bold when the name asks for it), or the shipped CJK
// font when the text needs it. Empty when none is installed (logged once).
std::string systemFontPath(const std::string& fontName, bool cjkText);

}  // namespace eng
