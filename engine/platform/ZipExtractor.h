#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct UnpackLimits {
    unsigned maxEntries = 4096;
    uint64_t maxUnpackedBytes = 256ull << 20;
};

enum class UnpackResult { Ok, Refused, WriteFailed };

// Unpacks a zip that came from the network into the empty folder `dest`, refusing the whole
// archive (Refused, `why` says which entry and why) when any entry could escape or surprise:
// absolute names, "." or ".." components, backslashes, drive letters or any colon, NUL bytes,
// links and other special files, encrypted entries, duplicate names or a file where a folder
// is needed; more entries or more unpacked bytes than `limits` (counted while writing, not
// taken from the headers); a CRC or structure error. WriteFailed means the disk refused.
// Every written file is flushed to the disk.
UnpackResult unpackZip(const std::string& zipPath, const std::string& dest, const UnpackLimits& limits,
                       std::string& why);

}  // namespace eng
