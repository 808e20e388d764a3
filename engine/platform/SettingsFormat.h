#pragma once

#include <map>
#include <optional>
#include <string>

namespace eng::settings {

// Text form of the settings store: a header line "mirabel-settings 1 <count> <crc32>" and
// one "key<TAB>value" line per entry, with backslash escapes for tab, newline, CR and
// backslash. The CRC-32 covers every byte after the header, so a damaged file is detected
// rather than half-read.
std::string encode(const std::map<std::string, std::string>& values);
// Empty optional, with `reason` set, when the text is not a whole, valid store.
std::optional<std::map<std::string, std::string>> decode(const std::string& text, std::string& reason);

}  // namespace eng::settings
