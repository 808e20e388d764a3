#pragma once

#include <string>
#include <vector>

// String helpers of the kit.
class ZenoStrUtils {
public:
    // Clears `out`, then splits at `delimiter` with at most `limit` splits (negative: no
    // limit). The last piece is emitted even when empty. An empty delimiter splits at runs
    // of white space.
    static void split(const std::string& text, std::vector<std::string>& out, const std::string& delimiter, int limit = -1);
    static std::string join(const std::string& separator, const std::vector<std::string>& items);
    // Replaces every occurrence, searching on after each inserted text; the count replaced.
    static int replaceAll(std::string& text, const std::string& search, const std::string& replacement);
};
