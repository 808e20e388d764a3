// Property lists (sprite sheets, particles): parse, walk every value, read geometry strings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/PlistReader.h"

namespace {

void walk(const eng::PlistValue& v, int depth) {
    // The root is depth 0, so levels 0 to 200 are read and level 201 returns; this bounds the
    // walk's own recursion.
    if (depth > 200) return;
    eng::Rect r;
    // The value is read as text, geometry and numbers whatever its kind, so the conversions also
    // meet mismatched types.
    std::string s = v.asString();
    eng::PlistReader::parseRect(s, r);
    eng::Vec2 p;
    eng::PlistReader::parsePoint(s, p);
    (void)v.asReal();
    (void)v.asInt();
    for (const std::string& key : v.keys()) (void)v[key];
    for (const eng::PlistValue& item : v.items()) walk(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    walk(eng::PlistReader::parse(text), 0);
    eng::Rect r;
    eng::PlistReader::parseRect(text, r);
    return 0;
}
