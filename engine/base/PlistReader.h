#pragma once

#include <string>
#include <string_view>

#include "engine/base/PlistValue.h"
#include "engine/base/Types.h"

namespace eng {

// Reads XML property lists (<plist><dict>...</dict></plist>) and the "{x,y}" and
// "{{x,y},{w,h}}" strings sheets store geometry in. Hostile input yields None or false,
// never a crash.
class PlistReader {
public:
    // The root value; None when the text is not a property list.
    static PlistValue parse(std::string_view xml);

    static bool parsePoint(std::string_view text, Vec2& out);
    static bool parseSize(std::string_view text, Size& out);
    static bool parseRect(std::string_view text, Rect& out);
};

}  // namespace eng
