/*
 * Unpacks an archive in two passes over the same file. The first reads the central directory
 * through readZipIndex and turns it into a list of Plan entries, checking names, types, count,
 * declared size and layout before anything is written. The second opens the file with libzip, and
 * Writer creates the folders and files in list order. A position in the list is also the libzip
 * index, so the entry count and each name are compared before an entry is extracted. The first
 * problem ends the run, and what was written until then stays in dest.
 */
#include "engine/platform/ZipExtractor.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "engine/platform/DurableFile.h"
#include "engine/platform/ZipIndex.h"

namespace eng {
namespace {
// Compared with the high byte of madeBy, which names the system whose attribute format the entry
// uses.
constexpr uint16_t kHostUnix = 3;
constexpr uint16_t kFlagEncrypted = 1;

// zip_discard closes the archive without writing anything back, which fits an archive that is only
// read.
struct ZipClose { void operator()(zip_t* z) const { zip_discard(z); } };
struct ZipFileClose { void operator()(zip_file_t* f) const { zip_fclose(f); } };

// One accepted entry. The list order must stay that of the central directory, because unpackZip
// uses the position as the libzip index.
struct Plan {
    std::string name;  // without a trailing '/'
    bool directory = false;
};

// Names come from the network: shown with anything unprintable replaced.
std::string printable(const std::string& name) {
    std::string out = name;
    // The cast matters where char is signed: bytes from 0x80 up would count as negative, and UTF-8
    // names would turn into question marks.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// The result is always false, so a check can report the reason and fail in one return statement.
bool refuse(std::string& why, const std::string& name, const char* reason) {
    why = "entry \"" + printable(name) + "\": " + reason;
    return false;
}

// Empty parts are kept: "a//b" gives "a", "" and "b", which lets checkName refuse doubled slashes.
std::vector<std::string> components(const std::string& name) {
    std::vector<std::string> parts;
    size_t pos = 0;
    for (;;) {
        size_t slash = name.find('/', pos);
        // Without a further slash the length is npos - pos, still at least what is left, so substr
        // takes the rest of the name.
        parts.push_back(name.substr(pos, slash - pos));
        if (slash == std::string::npos) return parts;
        pos = slash + 1;
    }
}

bool checkName(const ZipIndexEntry& e, Plan& plan, std::string& why) {
    std::string name = e.rawName;
    if (name.find('\0') != std::string::npos) return refuse(why, name, "NUL in name");
    if (name.empty() || name.size() > 1024) return refuse(why, name, "empty or overlong name");
    if (name[0] == '/') return refuse(why, name, "absolute path");
    if (name.find('\\') != std::string::npos) return refuse(why, name, "backslash in name");
    if (name.find(':') != std::string::npos) return refuse(why, name, "drive letter or colon");
    // A trailing slash is what marks a folder. Only one is removed: "a//" becomes "a/", whose last
    // component is empty and therefore refused.
    plan.directory = name.back() == '/';
    if (plan.directory) name.pop_back();
    for (const std::string& part : components(name)) {
        if (part.empty() || part == "." || part == "..") return refuse(why, e.rawName, "empty, . or .. component");
        if (part.size() > 255) return refuse(why, e.rawName, "overlong component");
    }
    plan.name = name;
    return true;
}

bool checkType(const ZipIndexEntry& e, bool directory, std::string& why) {
    if (e.flags & kFlagEncrypted) return refuse(why, e.rawName, "encrypted");
    // The upper 16 bits of the attributes are a Unix mode only if the entry was made on Unix; for
    // other hosts they are not interpreted.
    if ((e.madeBy >> 8) != kHostUnix) return true;
    uint32_t type = (e.externalAttributes >> 16) & S_IFMT;
    // Type 0 means that no file type was recorded and is accepted. A mode of 0100644 yields
    // S_IFREG, which passes for a file name but not for one ending in a slash.
    bool ok = type == 0 || (directory ? type == S_IFDIR : type == S_IFREG);
    return ok || refuse(why, e.rawName, "link or special file");
}

// Names must not repeat, and no file may stand where another entry needs a folder.
bool checkLayout(const std::vector<Plan>& plans, std::string& why) {
    std::set<std::string> files, dirs;
    for (const Plan& p : plans) {
        std::string prefix;
        for (const std::string& part : components(p.name)) {
            // In the last round prefix + part is the whole name, so this finds a repeated file "a"
            // as well as "a/b" after a file "a".
            if (files.count(prefix + part)) return refuse(why, p.name, "duplicate name or file used as folder");
            prefix += part + "/";
        }
        // Covers the opposite order: a file "a" after "a/b" is found in dirs. A folder may be
        // listed twice or after its contents.
        if (p.directory ? files.count(p.name) != 0 : !files.insert(p.name).second || dirs.count(p.name) != 0)
            return refuse(why, p.name, "duplicate name or file used as folder");
        // Records each parent, so "a/b/c" adds "a" and "a/b" even if the archive has no entries
        // for them.
        for (size_t slash = p.name.find('/'); slash != std::string::npos; slash = p.name.find('/', slash + 1))
            dirs.insert(p.name.substr(0, slash));
        if (p.directory) dirs.insert(p.name);
    }
    return true;
}

bool plan(const std::string& zipPath, const UnpackLimits& limits, std::vector<Plan>& plans, std::string& why) {
    std::vector<ZipIndexEntry> index;
    if (!readZipIndex(zipPath, index, why)) return false;
    if (index.size() > limits.maxEntries) { why = "too many entries"; return false; }
    uint64_t declared = 0;
    for (const ZipIndexEntry& e : index) {
        Plan p;
        if (!checkName(e, p, why) || !checkType(e, p.directory, why)) return false;
        // The sum is 64 bits wide and each size 32, so it cannot wrap. It only rejects early;
        // Writer::copy counts the real bytes.
        declared += e.uncompressedSize;
        plans.push_back(p);
    }
    if (declared > limits.maxUnpackedBytes) { why = "unpacked size above the limit"; return false; }
    return checkLayout(plans, why);
}

// State shared by the entries of one run: total grows across files, and createdDirs collects the
// folders to sync at the end. The reference members must outlive the Writer.
struct Writer {
    const std::string& dest;
    const UnpackLimits& limits;
    std::string& why;
    uint64_t total = 0;
    std::set<std::string> createdDirs;

    UnpackResult makeDirs(const std::string& relative) {
        std::string path = dest;
        for (const std::string& part : components(relative)) {
            path += "/" + part;
            // EEXIST is normal here, since several entries can share a parent folder.
            if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return writeFailed("mkdir", path);
            createdDirs.insert(path);
        }
        return UnpackResult::Ok;
    }

    // Reads errno, so it must be called right after the failing call, before another call can
    // change it.
    UnpackResult writeFailed(const char* call, const std::string& path) {
        why = std::string(call) + "(" + path + "): " + std::strerror(errno);
        return UnpackResult::WriteFailed;
    }

    UnpackResult copy(zip_file_t* in, int fd, const std::string& path, uint64_t declared) {
        char buf[64 * 1024];
        uint64_t written = 0;
        for (;;) {
            zip_int64_t n = zip_fread(in, buf, sizeof buf);
            // libzip reports damaged data and a CRC mismatch as a read error, so this is the
            // archive's fault and not the disk's.
            if (n < 0) { why = "entry \"" + path + "\": " + zip_file_strerror(in); return UnpackResult::Refused; }
            if (n == 0) return UnpackResult::Ok;
            written += static_cast<uint64_t>(n);
            total += static_cast<uint64_t>(n);
            // Checked before the write, so a block that crosses either limit never reaches the
            // disk.
            if (written > declared || total > limits.maxUnpackedBytes) {
                why = "entry \"" + path + "\" unpacks to more than announced";
                return UnpackResult::Refused;
            }
            // A nonzero injected error takes the place of the write and is reported as its errno.
            // A short write counts as a failure and is not retried.
            int err = durable::injectedError("write");
            if (err != 0 || ::write(fd, buf, static_cast<size_t>(n)) != n) {
                if (err) errno = err;
                return writeFailed("write", path);
            }
        }
    }

    UnpackResult file(zip_t* zip, zip_uint64_t index, const Plan& p) {
        // Parents are created from the name itself, because an archive need not list its folders,
        // or may list them after their files.
        size_t slash = p.name.rfind('/');
        if (slash != std::string::npos) {
            UnpackResult r = makeDirs(p.name.substr(0, slash));
            if (r != UnpackResult::Ok) return r;
        }
        zip_stat_t st;
        std::unique_ptr<zip_file_t, ZipFileClose> in(zip_fopen_index(zip, index, 0));
        if (!in || zip_stat_index(zip, index, 0, &st) != 0) {
            why = "entry \"" + p.name + "\": " + zip_strerror(zip);
            return UnpackResult::Refused;
        }
        std::string path = dest + "/" + p.name;
        if (int err = durable::injectedError("open")) { errno = err; return writeFailed("open", path); }
        // O_EXCL makes an existing file an error instead of overwriting it, and O_NOFOLLOW refuses
        // a link as the last path component.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return writeFailed("open", path);
        UnpackResult r = copy(in.get(), fd, p.name, st.size);
        std::string error;
        // Only a complete copy is synced. The descriptor is closed on success and failure alike.
        if (r == UnpackResult::Ok && !durable::syncDescriptor(fd, path, &error)) {
            why = error;
            r = UnpackResult::WriteFailed;
        }
        ::close(fd);
        return r;
    }
};
}  // namespace

UnpackResult unpackZip(const std::string& zipPath, const std::string& dest, const UnpackLimits& limits,
                       std::string& why) {
    std::vector<Plan> plans;
    if (!plan(zipPath, limits, plans, why)) return UnpackResult::Refused;
    int err = 0;
    std::unique_ptr<zip_t, ZipClose> zip(zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!zip) { why = "unreadable archive"; return UnpackResult::Refused; }
    // Both readers must see the same number of entries, or the indexes used below would not match
    // the checked plans.
    if (zip_get_num_entries(zip.get(), 0) != static_cast<zip_int64_t>(plans.size())) {
        why = "entry count differs from the central directory";
        return UnpackResult::Refused;
    }
    Writer writer{dest, limits, why, 0, {}};
    for (size_t i = 0; i < plans.size(); ++i) {
        // The raw flag returns the name bytes unconverted, so they can be compared with those from
        // the central directory.
        const char* libName = zip_get_name(zip.get(), i, ZIP_FL_ENC_RAW);
        std::string expected = plans[i].name + (plans[i].directory ? "/" : "");
        if (!libName || expected != libName) { why = "entry names disagree"; return UnpackResult::Refused; }
        UnpackResult r = plans[i].directory ? writer.makeDirs(plans[i].name) : writer.file(zip.get(), i, plans[i]);
        if (r != UnpackResult::Ok) return r;
    }
    // Syncing a file does not make its name in the folder durable, so the folders are synced too,
    // with dest last for the top-level names.
    for (const std::string& dir : writer.createdDirs)
        if (!durable::syncDirectory(dir, &why)) return UnpackResult::WriteFailed;
    return durable::syncDirectory(dest, &why) ? UnpackResult::Ok : UnpackResult::WriteFailed;
}

}  // namespace eng
