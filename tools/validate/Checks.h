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

}  // namespace tools
