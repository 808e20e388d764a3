#pragma once

// Writes zip archives byte by byte for tests, including ones no honest tool would make:
// any name bytes (NUL, "..", backslashes), Unix file types such as symlinks, repeated names,
// entries whose data deflates to almost nothing.

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace testsupport {

struct ZipEntry {
    std::string name;
    std::string data;
    uint32_t unixMode = 0100644;  // 0 writes a DOS entry without Unix attributes
    bool deflate = false;
    int64_t declaredSize = -1;  // uncompressed size written in the headers; -1: the true one
};

inline std::string buildZip(const std::vector<ZipEntry>& entries) {
    auto u16 = [](std::string& s, uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
    auto u32 = [&](std::string& s, uint32_t v) { u16(s, uint16_t(v & 0xffff)); u16(s, uint16_t(v >> 16)); };
    std::string out, dir;
    for (const ZipEntry& e : entries) {
        std::string stored = e.data;
        if (e.deflate) {
            z_stream z{};
            deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
            stored.assign(deflateBound(&z, static_cast<uLong>(e.data.size())), '\0');
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.data.data()));
            z.avail_in = static_cast<uInt>(e.data.size());
            z.next_out = reinterpret_cast<Bytef*>(stored.data());
            z.avail_out = static_cast<uInt>(stored.size());
            deflate(&z, Z_FINISH);
            stored.resize(z.total_out);
            deflateEnd(&z);
        }
        uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        uint16_t method = e.deflate ? 8 : 0;
        uint32_t size = e.declaredSize >= 0 ? uint32_t(e.declaredSize) : uint32_t(e.data.size());
        uint32_t offset = static_cast<uint32_t>(out.size());
        u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, method); u16(out, 0); u16(out, 0x21);
        u32(out, crc); u32(out, uint32_t(stored.size())); u32(out, size);
        u16(out, uint16_t(e.name.size())); u16(out, 0);
        out += e.name;
        out += stored;
        u32(dir, 0x02014b50); u16(dir, e.unixMode ? 0x0314 : 0x0014); u16(dir, 20); u16(dir, 0); u16(dir, method);
        u16(dir, 0); u16(dir, 0x21); u32(dir, crc); u32(dir, uint32_t(stored.size())); u32(dir, size);
        u16(dir, uint16_t(e.name.size())); u16(dir, 0); u16(dir, 0); u16(dir, 0); u16(dir, 0);
        u32(dir, e.unixMode << 16); u32(dir, offset);
        dir += e.name;
    }
    uint32_t dirOffset = static_cast<uint32_t>(out.size());
    out += dir;
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, uint16_t(entries.size())); u16(out, uint16_t(entries.size()));
    u32(out, uint32_t(dir.size())); u32(out, dirOffset); u16(out, 0);
    return out;
}

}  // namespace testsupport
