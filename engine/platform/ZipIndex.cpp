/*
 * Reads a zip's central directory with pread, without the zip library. readZipIndex loads the end
 * of the file, findEnd locates the end record there, and the offset and size in it lead to the
 * bytes that parseDirectory splits into entries. The directory must end exactly where the end
 * record starts, and its entries must fill it exactly. After a failure the output list may hold
 * the entries parsed so far.
 */
#include "engine/platform/ZipIndex.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {
constexpr uint32_t kEndSig = 0x06054b50, kDirSig = 0x02014b50;
constexpr size_t kEndSize = 22, kDirSize = 46;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Little-endian. The top byte is widened before the shift, since a value of 0x80 or more shifted
// by 24 does not fit an int.
uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// pread may deliver less than asked, so it is repeated; an error or an early end of file fails.
bool readAt(int fd, uint64_t offset, size_t size, std::vector<uint8_t>& out) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The end record is the last 22 bytes plus a comment that must run to the end of the file.
bool findEnd(const std::vector<uint8_t>& tail, size_t& at) {
    if (tail.size() < kEndSize) return false;
    // Searches backwards down to index 0: for a 22-byte tail i starts at 1 and the test lowers it
    // to 0. The size check above keeps the subtraction from wrapping.
    for (size_t i = tail.size() - kEndSize + 1; i-- > 0;) {
        if (u32(&tail[i]) == kEndSig && i + kEndSize + u16(&tail[i + 20]) == tail.size()) {
            at = i;
            return true;
        }
    }
    return false;
}

bool parseDirectory(const std::vector<uint8_t>& dir, unsigned count, std::vector<ZipIndexEntry>& entries) {
    size_t pos = 0;
    for (unsigned i = 0; i < count; ++i) {
        // The fixed header must fit before its fields are read; the variable parts are checked
        // once their lengths are known.
        if (pos + kDirSize > dir.size() || u32(&dir[pos]) != kDirSig) return false;
        const uint8_t* h = &dir[pos];
        size_t nameLen = u16(h + 28), extraLen = u16(h + 30), commentLen = u16(h + 32);
        if (pos + kDirSize + nameLen + extraLen + commentLen > dir.size()) return false;
        ZipIndexEntry e;
        e.madeBy = u16(h + 4);
        e.flags = u16(h + 8);
        e.uncompressedSize = u32(h + 24);
        e.externalAttributes = u32(h + 38);
        e.rawName.assign(reinterpret_cast<const char*>(h + kDirSize), nameLen);
        entries.push_back(std::move(e));
        pos += kDirSize + nameLen + extraLen + commentLen;
    }
    // Bytes left after the last counted entry make the directory invalid.
    return pos == dir.size();
}
}  // namespace

bool readZipIndex(const std::string& path, std::vector<ZipIndexEntry>& entries, std::string& why) {
    entries.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) { why = "cannot open the package"; return false; }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    uint64_t fileSize = ok ? static_cast<uint64_t>(st.st_size) : 0;
    // The comment length is a 16-bit field, so the end record starts within the last 22 + 65535 =
    // 65557 bytes.
    size_t tailSize = static_cast<size_t>(std::min<uint64_t>(fileSize, kEndSize + 0xffff));
    std::vector<uint8_t> tail, dir;
    size_t at = 0;
    ok = ok && readAt(fd, fileSize - tailSize, tailSize, tail) && findEnd(tail, at);
    if (!ok) {
        ::close(fd);
        why = "no end of central directory";
        return false;
    }
    const uint8_t* end = &tail[at];
    unsigned count = u16(end + 10);
    uint32_t dirSize = u32(end + 12), dirOffset = u32(end + 16);
    uint64_t endOffset = fileSize - tailSize + at;
    bool single = u16(end + 4) == 0 && u16(end + 6) == 0 && u16(end + 8) == count;
    // All-ones fields mean that the real values are in a zip64 record.
    bool zip64 = count == 0xffff || dirSize == 0xffffffffu || dirOffset == 0xffffffffu;
    // The sum is taken in 64 bits so it cannot wrap. This test comes before readAt and so bounds
    // the buffer by the file size.
    ok = single && !zip64 && uint64_t(dirOffset) + dirSize == endOffset && readAt(fd, dirOffset, dirSize, dir) &&
         parseDirectory(dir, count, entries);
    ::close(fd);
    if (!ok) why = "bad central directory";
    return ok;
}

}  // namespace eng
