/*
 * Converts between bytes and Base64 text by collecting 24 bits at a time, which are three bytes on
 * one side and four digits on the other. Decoding looks digits up in a table built at compile time
 * from the same alphabet that encoding indexes, so the two directions cannot drift apart.
 */
#include "engine/platform/Base64.h"

#include <array>

namespace eng::base64 {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> t{};
    // -1 marks characters outside the alphabet; '=' stays among them because decode() handles it
    // before the lookup.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr std::array<int8_t, 256> kTable = makeTable();
static_assert(kTable['A'] == 0 && kTable['/'] == 63 && kTable['='] == -1, "alphabet table");

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
}  // namespace

bool decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int count = 0, padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            // Padding needs at least two digits in the open group and may fill it to four at most,
            // so "TQ==" passes while "T===" and a "=" after a full group fail.
            if (count < 2 || ++padding + count > 4) return out.clear(), false;
            continue;
        }
        int8_t v = kTable[static_cast<uint8_t>(c)];
        // A digit after padding is refused too, so nothing can follow the end mark.
        if (v < 0 || padding) return out.clear(), false;
        group = group << 6 | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(group >> 16));
            out.push_back(static_cast<uint8_t>(group >> 8));
            out.push_back(static_cast<uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    if (count == 0) return padding == 0 || (out.clear(), false);
    // One digit holds 6 bits, too few for a byte.
    if (count == 1) return out.clear(), false;
    // A final group of 2 or 3 digits, padded or not.
    if (padding && count + padding != 4) return out.clear(), false;
    // Moves the digits to where a full group would have them: "TWE" gives 0x4D6100 after the shift
    // by 6, hence the bytes 4D and 61.
    group <<= 6 * (4 - count);
    out.push_back(static_cast<uint8_t>(group >> 16));
    if (count == 3) out.push_back(static_cast<uint8_t>(group >> 8));
    return true;
}

std::string encode(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        // Bytes past the end count as zero bits here, and the digits that would hold nothing else
        // become '=' below.
        uint32_t g = uint32_t(data[i]) << 16 | (i + 1 < size ? uint32_t(data[i + 1]) << 8 : 0) | (i + 2 < size ? data[i + 2] : 0);
        out += kAlphabet[g >> 18 & 63];
        out += kAlphabet[g >> 12 & 63];
        out += i + 1 < size ? kAlphabet[g >> 6 & 63] : '=';
        out += i + 2 < size ? kAlphabet[g & 63] : '=';
    }
    return out;
}

}  // namespace eng::base64
