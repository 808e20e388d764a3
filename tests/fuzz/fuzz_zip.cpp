// Update packages: the zip index read byte by byte, then the unpacking into an empty folder.
// Whatever the archive says, nothing may appear outside that folder, and inside it only
// plain files and folders.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/ZipExtractor.h"
#include "engine/platform/ZipIndex.h"
#include "FuzzFiles.h"

namespace fs = std::filesystem;

namespace {
// Every entry of `root`, checked: only "package.zip" and "out" at the top, and below "out"
// nothing but regular files and folders.
void checkContained(const fs::path& root) {
    for (const auto& e : fs::directory_iterator(root)) {
        std::string name = e.path().filename().string();
        fuzz::check(name == "package.zip" || name == "out");
    }
    std::error_code ec;
    if (!fs::exists(root / "out", ec)) return;
    for (const auto& e : fs::recursive_directory_iterator(root / "out")) {
        fs::file_status st = fs::symlink_status(e.path());
        fuzz::check(fs::is_regular_file(st) || fs::is_directory(st));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::setLogQuiet(true), true);
    (void)quiet;
    const fs::path root = fuzz::scratchFolder() + "/zip";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "out");
    std::string zip = (root / "package.zip").string();
    fuzz::writeScratch("zip/package.zip", data, size);

    std::vector<eng::ZipIndexEntry> entries;
    std::string why;
    eng::readZipIndex(zip, entries, why);

    eng::UnpackLimits limits;
    limits.maxEntries = 64;
    limits.maxUnpackedBytes = 1 << 20;
    eng::unpackZip(zip, (root / "out").string(), limits, why);
    checkContained(root);
    // The parent holds only the scratch folder's own entries.
    for (const auto& e : fs::directory_iterator(fuzz::scratchFolder())) fuzz::check(e.path().filename() == "zip");
    return 0;
}
