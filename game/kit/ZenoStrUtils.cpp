/*
 * Cuts, glues and substitutes text byte by byte. Splitting has two modes: a real delimiter keeps
 * empty pieces between neighbouring delimiters, while the white space mode swallows whole runs and
 * yields nothing for blank text.
 */
#include "game/kit/ZenoStrUtils.h"

#include <cctype>

namespace {
void splitAtWhiteSpace(const std::string& text, std::vector<std::string>& out, int limit) {
    // isspace is undefined for negative values, and a plain char from UTF-8 text can be negative,
    // hence the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t pos = 0, n = text.size();
    while (pos < n && space(text[pos])) ++pos;
    int splits = 0;
    while (pos < n) {
        size_t end = pos;
        while (end < n && !space(text[end])) ++end;
        // Once the limit is used up, the rest goes out as one piece, inner white space included:
        // "a b c" with limit 1 gives "a" and "b c".
        if (end >= n || (limit >= 0 && splits >= limit)) {
            out.push_back(text.substr(pos));
            return;
        }
        out.push_back(text.substr(pos, end - pos));
        ++splits;
        pos = end;
        while (pos < n && space(text[pos])) ++pos;
    }
}
}  // namespace

void ZenoStrUtils::split(const std::string& text, std::vector<std::string>& out, const std::string& delimiter, int limit) {
    out.clear();
    if (delimiter.empty()) {
        splitAtWhiteSpace(text, out, limit);
        return;
    }
    size_t start = 0, pos = 0;
    int splits = 0;
    while (pos + delimiter.size() <= text.size()) {
        if (text.compare(pos, delimiter.size(), delimiter) != 0) {
            ++pos;
            continue;
        }
        if (limit >= 0 && splits >= limit) break;
        out.push_back(text.substr(start, pos - start));
        pos += delimiter.size();
        start = pos;
        ++splits;
    }
    // "a," gives "a" and an empty piece, and empty text gives one empty piece.
    out.push_back(text.substr(start));
}

std::string ZenoStrUtils::join(const std::string& separator, const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

int ZenoStrUtils::replaceAll(std::string& text, const std::string& search, const std::string& replacement) {
    // An empty search text matches at any position, so the loop below would not end.
    if (search.empty()) return 0;
    int count = 0;
    for (size_t pos = text.find(search); pos != std::string::npos; pos = text.find(search, pos + replacement.size())) {
        text.replace(pos, search.size(), replacement);
        ++count;
    }
    return count;
}
