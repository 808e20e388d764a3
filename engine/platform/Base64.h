#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::base64 {

// Standard alphabet with '=' padding; white space between groups is skipped. False on any
// other character, a bad padding or a dangling group (out is then empty).
bool decode(std::string_view text, std::vector<uint8_t>& out);
std::string encode(const uint8_t* data, size_t size);

}  // namespace eng::base64
