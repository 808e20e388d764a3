/*
 * Picks the kit's downloads out of a data folder by file name and moves them to the cache folder,
 * going on past files that fail.
 */
#include "game/kit/KitCache.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "game/kit/ZenoAdsControl.h"
#include "game/kit/ZenoRecommendControl.h"

namespace fs = std::filesystem;

namespace kitcache {

bool isCacheFileName(const std::string& name) {
    if (name == ZenoAdsControl::kSettingsFile || name == ZenoAdsControl::kCacheFile ||
        name == ZenoRecommendControl::kIndexFile)
        return true;
    constexpr size_t kDigits = 32;  // an MD5 in hex (ZenoCrypto::cacheFileNameForUrl)
    // A bare 32-digit name has no extension and is refused; with ".png" it is 36 long and passes.
    if (name.size() <= kDigits) return false;
    for (size_t i = 0; i < kDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    const std::string type = name.substr(kDigits);
    return type == ".png" || type == ".jpg" || type == ".tif" || type == ".webp";
}

int moveInto(const std::string& dataFolder, const std::string& cacheFolder) {
    std::error_code ec;
    // One folder under two names leaves nothing to move. A cache folder that does not exist yet
    // also gives false here, and is created at the first file to move.
    if (fs::equivalent(dataFolder, cacheFolder, ec)) return 0;
    int moved = 0;
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        const fs::path target = fs::path(cacheFolder) / it->path().filename();
        if (!it->is_regular_file(fileEc) || !isCacheFileName(it->path().filename().string()) ||
            fs::exists(target, fileEc))
            continue;
        fs::create_directories(cacheFolder, fileEc);
        fs::rename(it->path(), target, fileEc);
        // Another file system: copied, then the data folder's copy goes.
        if (fileEc && fs::copy_file(it->path(), target, fileEc)) fs::remove(it->path(), fileEc);
        // Counted just when the last step reported no error, so a copy whose source could not be
        // removed is left out.
        if (!fileEc) ++moved;
    }
    return moved;
}

}  // namespace kitcache
