/*
 * Builds the XML property list for a sprite sheet as one string. sheetPlist appends a fixed head,
 * one dictionary per frame in input order and a metadata block, while the helpers turn numbers,
 * pairs and rectangles into the brace notation the values use. Nothing is written to disk here.
 */
#include "common/SheetWriter.h"

#include <cstdio>

namespace tools {

namespace {

// %g drops trailing zeros, so 1.5 gives "1.5" and 2.0 gives "2".
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// "{a,b}", built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "{" + a + ...
std::string pairText(const std::string& a, const std::string& b) {
    std::string out = "{";
    out += a;
    out += ',';
    out += b;
    out += '}';
    return out;
}

std::string rectText(const PixelRect& r) {
    return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + std::to_string(r.w) + "," +
           std::to_string(r.h) + "}}";
}

// Works in one pass over the input, so the ampersands it inserts are not escaped again. Quotes
// stay as they are, since the results go between tags and never into an attribute.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Appends value as it stands: free text must go through xmlEscaped first.
void keyString(std::string& out, const char* indent, const char* key, const std::string& value) {
    out += std::string(indent) + "<key>" + key + "</key>\n" + indent + "<string>" + value + "</string>\n";
}

}  // namespace

std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFileName,
                       int sheetWidth, int sheetHeight) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    const char* in = "            ";
    for (const auto& f : frames) {
        // Offset of the kept rectangle's centre from the picture's centre, y up.
        double offsetX = f.trimmed.x + f.trimmed.w / 2.0 - f.sourceWidth / 2.0;
        // With a 100 x 80 source and a trimmed rectangle at (10,20) of 40 x 30, offsetX is 10 + 20
        // - 50 = -20 and offsetY is 40 - (20 + 15) = 5.
        double offsetY = f.sourceHeight / 2.0 - (f.trimmed.y + f.trimmed.h / 2.0);
        out += "        <key>" + xmlEscaped(f.name) + "</key>\n        <dict>\n";
        keyString(out, in, "frame", rectText(f.place));
        keyString(out, in, "offset", pairText(number(offsetX), number(offsetY)));
        out += std::string(in) + "<key>rotated</key>\n" + in + "<false/>\n";
        keyString(out, in, "sourceColorRect", rectText(f.trimmed));
        keyString(out, in, "sourceSize", pairText(std::to_string(f.sourceWidth), std::to_string(f.sourceHeight)));
        out += "        </dict>\n";
    }
    out += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    const char* md = "        ";
    out += std::string(md) + "<key>format</key>\n" + md + "<integer>2</integer>\n";
    keyString(out, md, "realTextureFileName", xmlEscaped(textureFileName));
    keyString(out, md, "size", pairText(std::to_string(sheetWidth), std::to_string(sheetHeight)));
    keyString(out, md, "textureFileName", xmlEscaped(textureFileName));
    out += "    </dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace tools
