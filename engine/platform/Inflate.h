#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::zlib {

// Inflates zlib-wrapped data (RFC 1950). False when the stream is damaged, cut short, or
// would inflate to more than `maxOutput` bytes (out is then empty).
bool inflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxOutput = 8u << 20);
// Compresses into a zlib stream (tools and tests make data with it).
std::vector<uint8_t> deflate(const uint8_t* data, size_t size);

}  // namespace eng::zlib
