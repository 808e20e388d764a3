#pragma once

#include <string>

#include <rapidjson/document.h>

namespace eng::json {

// Always parse iteratively: the recursive parser of this RapidJSON version overflows the
// stack on deeply nested input.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

// Parses `text` into `doc`; on error logs "get json data err!" and a line naming `what`, the
// error and its offset, and returns false (doc then holds no usable value).
bool parse(const std::string& text, rapidjson::Document& doc, const std::string& what = "json");
// Reads `name` through FileUtils and parses it; a missing file logs "Json file is not find [name]".
bool parseFile(const std::string& name, rapidjson::Document& doc);

}  // namespace eng::json
