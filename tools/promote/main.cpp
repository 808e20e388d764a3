// Writes the free-gems list with its icons inside: every "Icon" of the form "@<picture>"
// becomes the Base64 text of that picture's bytes compressed with zlib.
//   mirabel-promote <list.json> <resource-root> <out.json>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <zlib.h>

namespace {
// ok tells a file that cannot be opened from an empty one, as both return an empty string.
std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Joins three bytes into 24 bits and writes them as four 6-bit letters. A lone byte 0x4D gives 19
// and 16, so "TQ==".
std::string base64(const std::vector<unsigned char>& data) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < data.size(); i += 3) {
        unsigned g = unsigned(data[i]) << 16 | (i + 1 < data.size() ? unsigned(data[i + 1]) << 8 : 0u) |
                     (i + 2 < data.size() ? data[i + 2] : 0u);
        out += alphabet[g >> 18 & 63];
        out += alphabet[g >> 12 & 63];
        // Missing bytes were filled with zero bits above; '=' marks them so a decoder drops them
        // again.
        out += i + 1 < data.size() ? alphabet[g >> 6 & 63] : '=';
        out += i + 2 < data.size() ? alphabet[g & 63] : '=';
    }
    return out;
}

// out is changed only on success; an empty picture counts as a failure.
bool packIcon(const std::string& path, std::string& out) {
    bool ok = false;
    std::string bytes = readFile(path, ok);
    if (!ok || bytes.empty()) return false;
    // compress2 takes length as the room available and returns the size used. compressBound gives
    // the worst case, so the buffer fits, and the resize below cuts the unused tail that would
    // otherwise be encoded too.
    uLongf length = compressBound(uLong(bytes.size()));
    std::vector<unsigned char> packed(length);
    if (compress2(packed.data(), &length, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 9) != Z_OK)
        return false;
    packed.resize(length);
    out = base64(packed);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: mirabel-promote <list.json> <resource-root> <out.json>\n";
        return 2;
    }
    bool ok = false;
    std::string text = readFile(argv[1], ok);
    rapidjson::Document doc;
    if (!ok || doc.Parse(text.c_str()).HasParseError() || !doc.IsArray()) {
        std::cerr << argv[1] << ": not a JSON array\n";
        return 1;
    }
    for (auto& app : doc.GetArray()) {
        if (!app.IsObject() || !app.HasMember("Icon") || !app["Icon"].IsString()) continue;
        std::string icon = app["Icon"].GetString();
        // Other icons stay as they are. Base64 has no '@', so an icon that is already packed
        // passes through unchanged.
        if (icon.rfind("@", 0) != 0) continue;
        std::string packed;
        if (!packIcon(std::string(argv[2]) + "/" + icon.substr(1), packed)) {
            std::cerr << argv[1] << ": cannot read icon " << icon.substr(1) << "\n";
            return 1;
        }
        // The allocator makes the document keep its own copy, which it needs because packed is
        // gone at the end of this pass.
        app["Icon"].SetString(packed.c_str(), static_cast<rapidjson::SizeType>(packed.size()), doc.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    // Opened only after all icons are packed, since opening empties the file; a failed run leaves
    // an earlier output alone.
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << buffer.GetString() << "\n";
    return out ? 0 : 1;
}
