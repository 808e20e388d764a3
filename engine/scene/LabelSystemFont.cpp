/*
 * Picks the font file that draws a system-font label, trying candidates from most to least
 * specific until FileUtils resolves one. A name ending in a font extension is looked up directly;
 * otherwise the name only decides between bold and regular, and CJK text puts the CJK font first.
 */
#include "engine/scene/LabelSystemFont.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

// The resource tree's copy first; the system's copy keeps tools and tests working without one.
const char* const kRegular[] = {"font/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const kBold[] = {"font/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const char* const kCjk[] = {"font/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 would be where char is signed.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool looksLikeFontFile(const std::string& name) {
    std::string n = lower(name);
    for (const char* ext : {".ttf", ".ttc", ".otf"})
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ext) == 0) return true;
    return false;
}

template <size_t N>
std::string firstFound(const char* const (&candidates)[N]) {
    for (const char* c : candidates) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(c);
        if (!full.empty()) return full;
    }
    return {};
}

}  // namespace

std::string systemFontPath(const std::string& fontName, bool cjkText) {
    if (looksLikeFontFile(fontName)) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(fontName);
        if (!full.empty()) return full;
    }
    const bool bold = lower(fontName).find("bold") != std::string::npos;
    // Each miss falls through to the next choice: bold CJK text without a CJK font gets the plain
    // bold file and no marker, and a missing bold file ends in the regular one.
    std::string path = cjkText ? firstFound(kCjk) : std::string();
    if (!path.empty() && bold) return path + kSyntheticBold;
    if (path.empty()) path = bold ? firstFound(kBold) : std::string();
    if (path.empty()) path = firstFound(kRegular);
    static bool reported = false;
    if (path.empty() && !reported) {
        reported = true;
        log("can't find file(%s): no system font for labels", kRegular[0]);
    }
    return path;
}

}  // namespace eng
