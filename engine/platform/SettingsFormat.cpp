/*
 * Converts a string map to a checksummed text and back. Encoding builds the escaped body first,
 * because the header in front needs its CRC and entry count. Decoding goes the other way: header,
 * checksum, then line by line, stopping at the first fault with a reason.
 */
#include "engine/platform/SettingsFormat.h"

#include <cstdio>
#include <cstdlib>

#include <zlib.h>

namespace eng::settings {
namespace {
const char kMagic[] = "mirabel-settings 1 ";

// Escaping leaves no raw tab or newline in a key or value, so decode can split on those two
// characters alone.
void escapeInto(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

bool unescape(const std::string& s, size_t begin, size_t end, std::string& out) {
    out.clear();
    for (size_t i = begin; i < end; ++i) {
        if (s[i] != '\\') { out += s[i]; continue; }
        // A backslash as the last character has nothing to escape.
        if (++i == end) return false;
        // The two strings pair up by position: 't' is at index 1 of from, and index 1 of to is a
        // tab.
        static const std::string from = "\\tnr", to = "\\\t\n\r";
        size_t k = from.find(s[i]);
        if (k == std::string::npos) return false;
        out += to[k];
    }
    return true;
}

unsigned long crcOf(const std::string& s, size_t from) {
    return crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(s.data() + from),
                 static_cast<uInt>(s.size() - from));
}

bool parseHeader(const std::string& text, size_t& bodyStart, unsigned long& count, unsigned long& crc) {
    size_t nl = text.find('\n');
    if (nl == std::string::npos || text.compare(0, sizeof(kMagic) - 1, kMagic) != 0) return false;
    std::string rest = text.substr(sizeof(kMagic) - 1, nl - (sizeof(kMagic) - 1));
    char tail = 0;
    // The %c catches trailing text: "2 1a2b3c4d" converts two items, "2 1a2b3c4d x" three, which
    // is refused.
    if (std::sscanf(rest.c_str(), "%lu %lx%c", &count, &crc, &tail) != 2) return false;
    bodyStart = nl + 1;
    return true;
}
}  // namespace

std::string encode(const std::map<std::string, std::string>& values) {
    std::string body;
    for (const auto& [key, value] : values) {
        escapeInto(body, key);
        body += '\t';
        escapeInto(body, value);
        body += '\n';
    }
    char header[64];
    // At most 49 characters (19 magic, 20 count, space, 8 CRC, newline), so the buffer suffices.
    // An empty map gives "mirabel-settings 1 0 00000000".
    std::snprintf(header, sizeof header, "%s%zu %08lx\n", kMagic, values.size(), crcOf(body, 0));
    return header + body;
}

std::optional<std::map<std::string, std::string>> decode(const std::string& text, std::string& reason) {
    size_t pos = 0;
    unsigned long count = 0, crc = 0;
    if (!parseHeader(text, pos, count, crc)) { reason = "bad header"; return std::nullopt; }
    if (crcOf(text, pos) != crc) { reason = "checksum mismatch"; return std::nullopt; }
    std::map<std::string, std::string> values;
    std::string key, value;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t tab = text.find('\t', pos);
        // A tab beyond the newline belongs to a later line, so this one has no separator.
        if (nl == std::string::npos || tab == std::string::npos || tab > nl) { reason = "bad line"; return std::nullopt; }
        if (!unescape(text, pos, tab, key) || !unescape(text, tab + 1, nl, value)) { reason = "bad escape"; return std::nullopt; }
        values[key] = value;
        pos = nl + 1;
    }
    // Repeated keys collapse in the map, so they show up here as too few entries.
    if (values.size() != count) { reason = "entry count mismatch"; return std::nullopt; }
    return values;
}

}  // namespace eng::settings
