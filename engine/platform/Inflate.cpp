/*
 * Turns zlib streams into bytes and back in single calls. Inflation passes through a fixed 16 KiB
 * stack buffer, so the output cap can be tested chunk by chunk.
 */
#include "engine/platform/Inflate.h"

#include <zlib.h>

namespace eng::zlib {

bool inflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxOutput) {
    out.clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    uint8_t buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        // The leading :: is needed: a plain inflate here would name this namespace's own function.
        rc = ::inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t produced = sizeof buffer - z.avail_out;
        // Tested before appending, so out never exceeds the cap: with 20000 allowed, a second full
        // chunk (32768 in total) is refused.
        if (out.size() + produced > maxOutput) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), buffer, buffer + produced);
        // No progress with input left means the stream is cut short.
        if (rc == Z_OK && produced == 0 && z.avail_in == 0) rc = Z_BUF_ERROR;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

std::vector<uint8_t> deflate(const uint8_t* data, size_t size) {
    // Worst-case size first; compress2 then sets length to the real one.
    uLongf length = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> out(length);
    if (compress2(out.data(), &length, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK) return {};
    out.resize(length);
    return out;
}

}  // namespace eng::zlib
