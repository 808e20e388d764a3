#pragma once

#include <set>
#include <string>

namespace tools {

// Every code point used by the texts of language tables (root array; row 0 is a header;
// each row holds a key then its text). Keys and header rows are not shown, so they do not count.
std::set<char32_t> collectTableText(const std::string& path);
// Code points of a UTF-8 string; fails on malformed UTF-8.
std::set<char32_t> codePoints(const std::string& utf8, const std::string& where);
std::string toUtf8(char32_t c);

}  // namespace tools
