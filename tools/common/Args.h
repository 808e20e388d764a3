#pragma once

#include <map>
#include <string>
#include <vector>

namespace tools {

// Command line of a build tool: "--key value" options (repeatable) and positional words.
class Args {
public:
    Args(int argc, char** argv);

    const std::vector<std::string>& positional() const { return positional_; }
    // The value of the last "--key", or the fallback when absent.
    std::string get(const std::string& key, const std::string& fallback = "") const;
    // The value of "--key"; fails when it is absent.
    std::string need(const std::string& key) const;
    std::vector<std::string> all(const std::string& key) const;
    bool has(const std::string& key) const { return options_.count(key) > 0; }

private:
    std::vector<std::string> positional_;
    std::multimap<std::string, std::string> options_;
};

// Splits "a=b" into its two halves; fails when there is no "=".
std::pair<std::string, std::string> splitAssignment(const std::string& text);

// Runs a tool body, printing "tool: error: message" and returning 1 when it throws.
int runTool(const char* name, int (*body)(const Args&), int argc, char** argv);

}  // namespace tools
