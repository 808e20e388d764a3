/*
 * Expands template tags in text held in memory. expandFile reads a source and hands it to
 * expandText, which copies plain text and replaces each tag with a looked-up value, a computed
 * number or another file expanded by a recursive call. Names resolve through lookup, so a palette
 * must be loaded before the files that use it. Each path is noted in inputs_ before it is read,
 * and that list keeps growing over the life of the object.
 */
#include "common/SvgTemplate.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "common/Args.h"
#include "common/TextFile.h"

namespace tools {

namespace {

// The outer file has depth 0 and depth 8 still passes, so a file that includes itself ends in an
// error at depth 9.
constexpr int kMaxIncludeDepth = 8;

// Arithmetic of "{{= expression}}": numbers, names, + - * / and parentheses.
class Expression {
public:
    Expression(const std::string& text, std::function<std::string(const std::string&)> lookup)
        : text_(text), lookup_(std::move(lookup)) {}

    // Good for one call, as pos_ is never reset. Text left over after the sum is an error: "2 3"
    // stops at the 3.
    double evaluate() {
        double value = sum();
        skipBlank();
        if (pos_ != text_.size()) throw std::runtime_error("cannot read '" + text_ + "'");
        return value;
    }

private:
    void skipBlank() { while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_; }
    bool take(char c) {
        skipBlank();
        if (pos_ < text_.size() && text_[pos_] == c) { ++pos_; return true; }
        return false;
    }
    // sum calls product and product calls factor, which gives * and / precedence over + and -. The
    // loops group equal operators from the left: 8 - 2 - 1 is 5.
    double sum() {
        double value = product();
        while (true) {
            if (take('+')) value += product();
            else if (take('-')) value -= product();
            else return value;
        }
    }
    double product() {
        double value = factor();
        while (true) {
            if (take('*')) value *= factor();
            else if (take('/')) value /= factor();
            else return value;
        }
    }
    double factor() {
        if (take('-')) return -factor();
        if (take('(')) {
            double value = sum();
            if (!take(')')) throw std::runtime_error("missing ')' in '" + text_ + "'");
            return value;
        }
        skipBlank();
        size_t start = pos_;
        // A minus sign is not part of a word, so "a-b" is a subtraction and a name with a hyphen
        // cannot be used here.
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' ||
                                       text_[pos_] == '.'))
            ++pos_;
        std::string word = text_.substr(start, pos_ - start);
        if (word.empty()) throw std::runtime_error("cannot read '" + text_ + "'");
        if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.') return std::stod(word);
        return std::stod(lookup_(word));
    }

    std::string text_;
    std::function<std::string(const std::string&)> lookup_;
    size_t pos_ = 0;
};

// Keeps four significant digits: 12.3456 becomes 12.35 and 0.5 stays 0.5.
std::string formatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

}  // namespace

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
        // A value may itself start with "#": "sky #88ccee # note" passes, "sky light blue" does
        // not.
        if (words.size() < 2 || (words.size() > 2 && words[2][0] != '#'))
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected 'name value'");
        // A repeated name replaces the earlier value, also across palettes.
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
    // A value "$x" given on a sheet line names a palette colour (or another parameter).
    auto resolved = [&](const std::string& value) {
        // The test against name keeps a parameter x with the value "$x" from looking itself up
        // forever; that text is returned as it stands.
        return value.size() > 1 && value[0] == '$' && value.substr(1) != name ? lookup(value.substr(1), where, params)
                                                                             : value;
    };
    if (auto it = params.find(name); it != params.end()) return resolved(it->second);
    if (auto it = palette_.find(name); it != palette_.end()) return it->second;
    throw std::runtime_error(where + ": unknown template name '" + name + "'");
}

std::string SvgTemplate::expandText(const std::string& text, const std::string& where,
                                    const Params& params, int depth) {
    if (depth > kMaxIncludeDepth) throw std::runtime_error(where + ": includes nest too deeply");
    std::string out;
    size_t pos = 0;
    while (true) {
        // For "a{{x}}b" open is 1 and close is 4, so inner is "x" and pos moves on to 6.
        size_t open = text.find("{{", pos);
        if (open == std::string::npos) break;
        size_t close = text.find("}}", open);
        if (close == std::string::npos) throw std::runtime_error(where + ": unclosed '{{'");
        out.append(text, pos, open - pos);
        std::string inner = trim(text.substr(open + 2, close - open - 2));
        if (!inner.empty() && inner[0] == '>') {
            auto words = splitWords(inner.substr(1));
            if (words.empty()) throw std::runtime_error(where + ": include without a file");
            // The included file inherits the includer's parameters, and those given on the tag
            // replace them. Values are looked up in params, not in merged, so with "a=1 b=$a" b
            // gets the includer's a, not 1.
            Params merged = params;
            for (size_t i = 1; i < words.size(); ++i) {
                auto [key, value] = splitAssignment(words[i]);
                // "k=$x" passes the includer's own parameter (or palette colour) x on.
                merged[key] = (!value.empty() && value[0] == '$') ? lookup(value.substr(1), where, params)
                                                                  : value;
            }
            std::string file = words[0][0] == '$' ? lookup(words[0].substr(1), where, params) : words[0];
            std::string path = artRoot_ + "/" + file;
            inputs_.push_back(path);
            out += expandText(readTextFile(path), path, merged, depth + 1);
        } else if (!inner.empty() && inner[0] == '=') {
            auto resolve = [&](const std::string& name) { return lookup(name, where, params); };
            // std::stod throws invalid_argument for a value such as a colour. Unknown names throw
            // runtime_error, which passes the catch below with its own message.
            try {
                out += formatNumber(Expression(inner.substr(1), resolve).evaluate());
            } catch (const std::invalid_argument&) {
                throw std::runtime_error(where + ": '" + inner + "' uses a value that is not a number");
            }
        } else {
            out += lookup(inner, where, params);
        }
        pos = close + 2;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

}  // namespace tools
