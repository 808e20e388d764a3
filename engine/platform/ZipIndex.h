#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The central directory of a zip file read byte by byte, independent of the zip library,
// so that names are seen with their true length (an embedded NUL is not cut off) and file
// types are known. Multi-disk and zip64 archives are refused: packages are small.
struct ZipIndexEntry {
    std::string rawName;
    uint16_t madeBy = 0;
    uint16_t flags = 0;
    uint32_t externalAttributes = 0;
    uint32_t uncompressedSize = 0;
};

bool readZipIndex(const std::string& path, std::vector<ZipIndexEntry>& entries, std::string& why);

}  // namespace eng
