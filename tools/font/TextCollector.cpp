/*
 * Finds which characters a table's texts need. collectTableText parses a JSON file and passes the
 * second entry of each row after the first to codePoints, whose sets it merges; rows of another
 * shape are skipped without an error. toUtf8 goes the other way, from one code point to its bytes.
 */
#include "font/TextCollector.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <stdexcept>

#include "common/TextFile.h"

namespace tools {

std::set<char32_t> codePoints(const std::string& utf8, const std::string& where) {
    std::set<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the count of continuation bytes, and -1 marks a byte that
        // cannot start a character.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= utf8.size() + (extra == 0 ? 1 : 0))
            throw std::runtime_error(where + ": malformed UTF-8");
        // For é, bytes C3 A9 in hex: C3 & 1F is 3, then (3 << 6) | 29 gives E9.
        char32_t c = extra == 0 ? lead : lead & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next >> 6) != 2) throw std::runtime_error(where + ": malformed UTF-8");
            c = (c << 6) | (next & 0x3f);
        }
        // Line breaks and tabs need no glyph, so they are left out.
        if (c != '\n' && c != '\r' && c != '\t') out.insert(c);
        i += extra + 1;
    }
    return out;
}

// The first byte carries the length marker and each later byte six bits: hex E9 becomes C3 A9.
std::string toUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) out += char(c);
    else if (c < 0x800) { out += char(0xc0 | (c >> 6)); out += char(0x80 | (c & 0x3f)); }
    else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12)); out += char(0x80 | ((c >> 6) & 0x3f)); out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18)); out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f)); out += char(0x80 | (c & 0x3f));
    }
    return out;
}

std::set<char32_t> collectTableText(const std::string& path) {
    rapidjson::Document doc;
    std::string text = readTextFile(path);
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError())
        throw std::runtime_error(path + ": " + rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsArray()) throw std::runtime_error(path + ": the root is not an array");
    std::set<char32_t> out;
    for (rapidjson::SizeType i = 1; i < doc.Size(); ++i) {
        const auto& row = doc[i];
        if (row.IsArray() && row.Size() >= 2 && row[1].IsString()) {
            auto used = codePoints(std::string(row[1].GetString(), row[1].GetStringLength()), path);
            out.insert(used.begin(), used.end());
        }
    }
    return out;
}

}  // namespace tools
