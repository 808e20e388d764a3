#pragma once

#include <string>
#include <vector>

namespace tools {

struct CheckOptions {
    std::vector<std::string> requiredKeys;  // language tables: keys that must be present
    int recordCount = -1;                   // tool catalogue: exact number of records
};

// Checks the text of a data file of the given kind and returns its faults, each with a
// line number where one is known. Kinds: raw (no check), json, xml, lang, props, appconfig, particle,
// layout.
std::vector<std::string> checkFile(const std::string& kind, const std::string& text,
                                   const CheckOptions& options);

// The layout text with `sheets` added to its top-level "spriteSheets" list.
std::string withSpriteSheets(const std::string& layoutJson, const std::vector<std::string>& sheets);

}  // namespace tools
