/*
 * Turns property-list XML into a tree of PlistValue by recursive descent: parse finds the root
 * element, and readValue picks a reader by tag name, which calls readValue again for nested
 * elements. Text is copied into the values, so the tree outlives the XML document. The geometry
 * parsers are separate and share readNumbers, each asking for a fixed count of numbers.
 */
#include "engine/base/PlistReader.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {
namespace {

using tinyxml2::XMLElement;

// tinyxml2 already refuses deeper documents; this keeps our own recursion bounded as well.
constexpr int kMaxDepth = 64;

PlistValue readValue(const XMLElement* e, int depth);

// GetText returns null for an element without text, such as an empty string element; that reads as
// "".
const char* textOf(const XMLElement* e) {
    const char* t = e->GetText();
    return t ? t : "";
}

PlistValue readNumber(const XMLElement* e, bool integer) {
    const char* text = textOf(e);
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // Text with no leading number, or one too large such as "1e400", counts as 0. Text after the
    // number is ignored.
    if (end == text || !std::isfinite(v)) v = 0;
    // The clamp keeps the value inside the long long range, where llround is defined. Halves round
    // away from zero: 2.5 gives 3.
    return integer ? PlistValue::makeInteger(std::llround(std::fmax(-9e18, std::fmin(9e18, v))))
                   : PlistValue::makeReal(v);
}

PlistValue readArray(const XMLElement* e, int depth) {
    PlistValue array = PlistValue::makeArray();
    // An element of an unknown type still adds a None entry, so later elements keep their index.
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        array.append(readValue(c, depth + 1));
    return array;
}

// Keys and values alternate; a key without a value, or a value without a key, is dropped.
PlistValue readDict(const XMLElement* e, int depth) {
    PlistValue dict = PlistValue::makeDict();
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), "key") != 0) continue;
        const XMLElement* value = c->NextSiblingElement();
        // Skips only the key, so the next one is still looked at: key a, key b, integer 1 gives
        // just b = 1.
        if (!value || std::strcmp(value->Name(), "key") == 0) continue;
        dict.set(textOf(c), readValue(value, depth + 1));
        // Steps over the value just read; the loop then moves on to the next key.
        c = value;
    }
    return dict;
}

PlistValue readValue(const XMLElement* e, int depth) {
    // The root has depth 0, so elements at depth 64 are still read and deeper ones become None.
    if (depth > kMaxDepth) return {};
    const char* name = e->Name();
    if (!std::strcmp(name, "dict")) return readDict(e, depth);
    if (!std::strcmp(name, "array")) return readArray(e, depth);
    if (!std::strcmp(name, "string")) return PlistValue::makeString(textOf(e));
    if (!std::strcmp(name, "real")) return readNumber(e, false);
    if (!std::strcmp(name, "integer")) return readNumber(e, true);
    if (!std::strcmp(name, "true")) return PlistValue::makeBool(true);
    if (!std::strcmp(name, "false")) return PlistValue::makeBool(false);
    return {};
}

// Reads up to `count` comma-separated numbers, all braces ignored: "{{1,2},{3,4}}".
bool readNumbers(std::string_view text, float* out, int count) {
    // Dropping the braces lets one loop serve points, sizes and rects: "{{1,2},{3,4}}" becomes
    // "1,2,3,4".
    std::string s;
    for (char ch : text)
        if (ch != '{' && ch != '}' && ch != ' ' && ch != '\t') s += ch;
    const char* p = s.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // Rejects a missing number, as in "{1,}", and magnitudes above 1e9. Entries of out before
        // the bad one are already written, so callers pass a local array.
        if (end == p || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
        out[i] = float(v);
        p = end;
        if (i + 1 < count) {
            if (*p != ',') return false;
            ++p;
        }
    }
    // Leftover text fails the read: "1,2,3" with a count of 2 stops at ",3" and returns false.
    return *p == '\0';
}

}  // namespace

PlistValue PlistReader::parse(std::string_view xml) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return {};
    const XMLElement* root = doc.RootElement();
    if (!root) return {};
    // The plist wrapper is optional, and only its first child element is read. An empty wrapper
    // leaves root null, which gives None.
    if (!std::strcmp(root->Name(), "plist")) root = root->FirstChildElement();
    return root ? readValue(root, 0) : PlistValue{};
}

// Like parseSize and parseRect, it writes out only on success, so a caller's default survives bad
// text.
bool PlistReader::parsePoint(std::string_view text, Vec2& out) {
    float v[2];
    if (!readNumbers(text, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

bool PlistReader::parseSize(std::string_view text, Size& out) {
    float v[2];
    if (!readNumbers(text, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

bool PlistReader::parseRect(std::string_view text, Rect& out) {
    float v[4];
    if (!readNumbers(text, v, 4)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace eng

