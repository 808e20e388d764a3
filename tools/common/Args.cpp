#include "common/Args.h"

#include <cstdio>
#include <stdexcept>

namespace tools {

Args::Args(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
            if (i + 1 >= argc) throw std::runtime_error("option " + word + " needs a value");
            options_.emplace(word.substr(2), argv[++i]);
        } else {
            positional_.push_back(word);
        }
    }
}

std::string Args::get(const std::string& key, const std::string& fallback) const {
    auto range = options_.equal_range(key);
    if (range.first == range.second) return fallback;
    return std::prev(range.second)->second;
}

std::string Args::need(const std::string& key) const {
    if (!has(key)) throw std::runtime_error("missing option --" + key);
    return get(key);
}

std::vector<std::string> Args::all(const std::string& key) const {
    std::vector<std::string> values;
    auto range = options_.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) values.push_back(it->second);
    return values;
}

std::pair<std::string, std::string> splitAssignment(const std::string& text) {
    auto eq = text.find('=');
    if (eq == std::string::npos) throw std::runtime_error("expected key=value, got '" + text + "'");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

int runTool(const char* name, int (*body)(const Args&), int argc, char** argv) {
    try {
        Args args(argc, argv);
        return body(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: error: %s\n", name, e.what());
        return 1;
    }
}

}  // namespace tools

// The tools are built with the sanitizers when the project is. The image and font
// libraries they call keep caches alive until exit, which the leak checker would report
// as a failed build step; leaks do not matter in a short-lived build tool.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
