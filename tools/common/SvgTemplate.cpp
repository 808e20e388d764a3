#include "common/SvgTemplate.h"

#include <sstream>
#include <stdexcept>

#include "common/Args.h"
#include "common/TextFile.h"

namespace tools {

namespace {
constexpr int kMaxIncludeDepth = 8;
}

SvgTemplate::SvgTemplate(std::string artRoot) : artRoot_(std::move(artRoot)) {}

void SvgTemplate::loadPalette(const std::string& path) {
    inputs_.push_back(path);
    std::istringstream in(readTextFile(path));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto words = splitWords(line);
        // A line whose first word starts with "#" is a comment; so is anything after the value.
        if (words.empty() || words[0][0] == '#') continue;
        if (words.size() < 2 || (words.size() > 2 && words[2][0] != '#'))
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected 'name value'");
        palette_[words[0]] = words[1];
    }
}

std::string SvgTemplate::expandFile(const std::string& relativePath, const Params& params) {
    std::string path = relativePath.starts_with("/") ? relativePath : artRoot_ + "/" + relativePath;
    inputs_.push_back(path);
    return expandText(readTextFile(path), path, params, 0);
}

std::string SvgTemplate::lookup(const std::string& name, const std::string& where,
                                const Params& params) const {
    if (auto it = params.find(name); it != params.end()) return it->second;
    if (auto it = palette_.find(name); it != palette_.end()) return it->second;
    throw std::runtime_error(where + ": unknown template name '" + name + "'");
}

std::string SvgTemplate::expandText(const std::string& text, const std::string& where,
                                    const Params& params, int depth) {
    if (depth > kMaxIncludeDepth) throw std::runtime_error(where + ": includes nest too deeply");
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t open = text.find("{{", pos);
        if (open == std::string::npos) break;
        size_t close = text.find("}}", open);
        if (close == std::string::npos) throw std::runtime_error(where + ": unclosed '{{'");
        out.append(text, pos, open - pos);
        std::string inner = trim(text.substr(open + 2, close - open - 2));
        if (!inner.empty() && inner[0] == '>') {
            auto words = splitWords(inner.substr(1));
            if (words.empty()) throw std::runtime_error(where + ": include without a file");
            Params merged = params;
            for (size_t i = 1; i < words.size(); ++i) {
                auto [key, value] = splitAssignment(words[i]);
                // "k=$x" passes the includer's own parameter (or palette colour) x on.
                merged[key] = (!value.empty() && value[0] == '$') ? lookup(value.substr(1), where, params)
                                                                  : value;
            }
            std::string path = artRoot_ + "/" + words[0];
            inputs_.push_back(path);
            out += expandText(readTextFile(path), path, merged, depth + 1);
        } else {
            out += lookup(inner, where, params);
        }
        pos = close + 2;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

}  // namespace tools
