/*
 * Turns what the command line and the environment say into the folders a run uses. choose()
 * prefers the option over the environment variable and sends either through resolve(), which works
 * on the path text alone, so the folder need not exist yet. makeTemporary() and moveStoreAside()
 * do touch the disk, and an empty string is how they report failure.
 */
#include "game/host/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace DataFolder {

std::string resolve(const std::string& dir, const std::string& workingFolder) {
    fs::path p(dir);
    if (p.is_relative()) p = fs::path(workingFolder) / p;
    std::string out = p.lexically_normal().string();
    // Normalising keeps a trailing slash, so "/data/x/" and "/data/x" would otherwise come out as
    // two different strings. The size check leaves the root "/" whole.
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string choose(const std::string& fromOption, const char* fromEnv, const std::string& workingFolder) {
    if (!fromOption.empty()) return resolve(fromOption, workingFolder);
    if (fromEnv && *fromEnv) return resolve(fromEnv, workingFolder);
    return {};
}

UserFolders userFolders(const std::string& given) {
    if (!given.empty()) return {(fs::path(given) / "cache").string() + "/", {}};
    return {eng::FileUtils::userFolder("XDG_CACHE_HOME", ".cache"), eng::FileUtils::userFolder("XDG_CONFIG_HOME", ".config")};
}

std::string makeTemporary(const char* tmpdir) {
    const fs::path base = tmpdir && fs::path(tmpdir).is_absolute() ? fs::path(tmpdir) : fs::path("/tmp");
    std::string folder = (base / "mirabel-XXXXXX").string();
    // mkdtemp() writes the letters it chose over the X's in place, hence the writable copy in
    // `folder`.
    return mkdtemp(folder.data()) ? folder : std::string();
}

std::string moveStoreAside(const std::string& storePath, long long now, std::string& error) {
    std::error_code ec;
    if (!fs::exists(storePath, ec)) return {};
    const std::string base = storePath + ".reset-" + std::to_string(now);
    std::string target = base;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(storePath, target, ec);
    if (!ec) return target;
    error = ec.message();
    return {};
}

}  // namespace DataFolder
