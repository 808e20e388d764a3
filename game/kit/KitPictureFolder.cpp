/*
 * Keeps a table of the picture files each index names and deletes files in the cache folder by it.
 * setNamedBy() replaces one index's entry, deletes what no index names any more and then calls
 * bound(), which trims the other unnamed files to a byte cap. The table lives in memory alone, so
 * after a start or reset() the cap waits until both indexes have reported.
 */
#include "game/kit/KitPictureFolder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace kitpictures {
namespace {
namespace fs = std::filesystem;

// The two indexes that name pictures; the cap waits until both have spoken, so that one
// never takes the other's pictures for orphans.
constexpr const char* kIndexes[] = {"ZenoAdsLocal.xml", "ZenoRecomInfos.xml"};

std::map<std::string, std::set<std::string>>& namedBy() {
    static std::map<std::string, std::set<std::string>> table;
    return table;
}

void removePicture(const std::string& name) {
    std::error_code ec;
    fs::remove(fs::path(eng::FileUtils::getInstance()->getCachePath()) / name, ec);
}
}  // namespace

// Guards the deletions: a name from an index must pass here before it is joined to the cache
// folder's path and removed.
bool isPictureName(const std::string& name) {
    static const char* const kExtensions[] = {".png", ".jpg", ".tif", ".webp"};
    if (name.size() < 33) return false;
    for (size_t i = 0; i < 32; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    std::string ext = name.substr(32);
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

bool isNamed(const std::string& name) {
    for (const auto& [index, names] : namedBy())
        if (names.count(name)) return true;
    return false;
}

void setNamedBy(const std::string& index, std::set<std::string> names) {
    // The old set is taken out before the new one goes in, so isNamed() below sees the new state:
    // a picture that the other index names too stays.
    std::set<std::string> before = std::move(namedBy()[index]);
    namedBy()[index] = std::move(names);
    for (const std::string& name : before)
        if (isPictureName(name) && !isNamed(name)) removePicture(name);
    bound();
}

size_t bound(size_t capBytes) {
    // An index that reported an empty set has its key in the table and counts as heard.
    for (const char* index : kIndexes)
        if (!namedBy().count(index)) return 0;
    struct File {
        fs::file_time_type written;
        std::string name;
        uintmax_t bytes;
    };
    std::vector<File> unnamed;
    uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(eng::FileUtils::getInstance()->getCachePath(), ec)) {
        std::string name = entry.path().filename().string();
        if (!isPictureName(name) || !entry.is_regular_file(ec)) continue;
        uintmax_t bytes = entry.file_size(ec);
        if (ec) continue;
        // Named pictures count towards the total but are not deleted here, so the folder can stay
        // over the cap.
        total += bytes;
        if (!isNamed(name)) unnamed.push_back({entry.last_write_time(ec), name, bytes});
    }
    std::sort(unnamed.begin(), unnamed.end(), [](const File& a, const File& b) { return a.written < b.written; });
    size_t deleted = 0;
    for (const File& f : unnamed) {
        // With a cap of 100, a total of 130 and unnamed files of 20, 15 and 10 from the oldest on,
        // two go (110, then 95) and the third stays.
        if (total <= capBytes) break;
        removePicture(f.name);
        total -= f.bytes;
        ++deleted;
    }
    if (deleted) eng::log("kit pictures over %zu bytes: %zu unnamed pictures deleted", capBytes, deleted);
    return deleted;
}

void reset() { namedBy().clear(); }
}  // namespace kitpictures
