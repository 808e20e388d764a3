/*
 * Writes one make rule that names the target and its inputs, each input once, in the order first
 * given.
 */
#include "common/DepFile.h"

#include <filesystem>
#include <set>

#include "common/TextFile.h"

namespace tools {

namespace {
std::string escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}
}  // namespace

void writeDepFile(const std::string& path, const std::string& target,
                  const std::vector<std::string>& inputs) {
    std::string text = escaped(target) + ":";
    std::set<std::string> seen;
    for (const auto& input : inputs) {
        // Normalised first, so "x/../b" and "b" count as one file.
        auto absolute = std::filesystem::absolute(input).lexically_normal().string();
        if (seen.insert(absolute).second) text += " \\\n  " + escaped(absolute);
    }
    writeTextFile(path, text + "\n");
}

}  // namespace tools
