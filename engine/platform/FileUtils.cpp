/*
 * Finds the game's read-only resources and its writable folders, and does plain file work on them.
 * A resource name is tried against an ordered list of search paths, which starts out with just the
 * resource root found from the environment or the executable's place. Reads go through that
 * lookup, while the functions that create, write or remove take their path as given. The data and
 * cache folders are made on first request and remembered until their setter is called. Folder
 * strings are kept with a trailing slash so that names can simply be appended.
 */
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/DurableFile.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
std::unique_ptr<FileUtils> gInstance;

// An empty path stays empty; adding a slash would turn it into the file system root.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

std::string executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// A variable set to nothing counts as unset.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Where the resource tree may be, in order: MIRABEL_RES_DIR; an installed tree beside the
// executable (<prefix>/bin/x and <prefix>/share/mirabel); the build's res/ (the executable
// sits in <build>/apps/x or <build>/tests/x, or deeper). The first that exists wins.
std::vector<std::string> resourceRootCandidates() {
    // The override is the only candidate: a wrong folder here is not made up for by the other
    // places.
    if (const char* dir = env("MIRABEL_RES_DIR")) return {withSlash(dir)};
    std::vector<std::string> out;
    fs::path dir = executableDir();
    if (dir.empty()) return out;
    out.push_back(withSlash((dir.parent_path() / "share" / "mirabel").string()));
    // Tries the executable's folder and up to three above it. For /b/apps/x these are
    // /b/apps/x/res/, /b/apps/res/, /b/res/ and /res/.
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        out.push_back(withSlash((dir / "res").string()));
        // The root is its own parent, so without this the loop would add /res/ again.
        if (dir == dir.parent_path()) break;
    }
    return out;
}

// Never returns an empty string. If no candidate is a folder, the result is res/ beside the
// executable, the MIRABEL_RES_DIR value when that is set, or a relative res/ when the executable's
// place is unknown.
std::string findResourceRoot() {
    std::vector<std::string> candidates = resourceRootCandidates();
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (fs::is_directory(c, ec)) return c;
    }
    // None exists: the build's place, so that the failure names it.
    return candidates.size() > 1 ? candidates[1] : candidates.empty() ? std::string("res/") : candidates[0];
}

std::string writablePathFromEnvironment() {
    if (const char* dir = env("MIRABEL_DATA_DIR")) return withSlash(dir);
    return FileUtils::userFolder("XDG_DATA_HOME", ".local/share");
}

// Only regular files are read: a folder opened as a stream reports a nonsense size.
bool readWhole(const std::string& path, std::vector<uint8_t>& out) {
    std::string bytes;
    if (int err = durable::readFile(path, bytes)) {
        // A missing file is an ordinary answer and stays silent; other errors are logged because
        // the file is there but unusable.
        if (err != ENOENT) log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(err));
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// A relative folder is taken from the working folder once, so later chdir()s or the search
// path never change which files it means.
std::string absoluteFolder(const std::string& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    // Normalising works on the text alone and does not follow links: from /home/u,
    // "./data/../save" becomes /home/u/save/.
    return withSlash(ec ? path : abs.lexically_normal().string());
}
}  // namespace

std::vector<std::string> FileUtils::resourceRootSearch() { return resourceRootCandidates(); }

FileUtils* FileUtils::getInstance() {
    if (!gInstance) gInstance.reset(new FileUtils());
    return gInstance.get();
}

// Pointers got from getInstance() earlier dangle after this; the next call builds a new instance
// with default search paths.
void FileUtils::reset() { gInstance.reset(); }

// The search list copies resourceRoot_, so that member has to be declared before searchPaths_.
FileUtils::FileUtils() : resourceRoot_(findResourceRoot()), searchPaths_{resourceRoot_} {}

std::string FileUtils::resolveSearchPath(const std::string& path) const {
    return withSlash(isAbsolutePath(path) ? path : resourceRoot_ + path);
}

// Keeps each folder in the list once. With A, B in the list, adding B to the front gives B, A,
// while adding A at the back changes nothing.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string full = resolveSearchPath(path);
    auto it = std::find(searchPaths_.begin(), searchPaths_.end(), full);
    if (it != searchPaths_.end()) {
        // Already there: only a move to the front changes anything.
        if (!front) return;
        searchPaths_.erase(it);
    }
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), full);
}

// The resource root is not put back by itself; a caller that still wants it must name it. With an
// empty list only absolute names can be found.
void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::removeSearchPath(const std::string& path) {
    // Goes through the same resolving as adding, so "hd" and "hd/" remove the same entry.
    std::string full = resolveSearchPath(path);
    searchPaths_.erase(std::remove(searchPaths_.begin(), searchPaths_.end(), full), searchPaths_.end());
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    if (isAbsolutePath(name)) return fs::exists(name, ec) ? name : std::string();
    // The first folder holding the name wins, which is how an earlier search path overrides a
    // later one. Folders match as well as files, so callers check the kind themselves.
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (fs::exists(candidate, ec)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

bool FileUtils::isDirectoryExist(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    std::error_code ec;
    return !full.empty() && fs::is_directory(full, ec);
}

bool FileUtils::readFile(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    std::string full = fullPathForFilename(name);
    return !full.empty() && readWhole(full, out);
}

// A missing or unreadable file and an empty one look the same here; readFile() tells them apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<uint8_t> data;
    readFile(name, data);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

// Creates the folder on the first call only. When that fails the path is still returned, and
// writableBroken_ records the failure.
std::string FileUtils::getWritablePath() const {
    if (!writableReady_) {
        if (writablePath_.empty()) writablePath_ = absoluteFolder(writablePathFromEnvironment());
        std::error_code ec;
        fs::create_directories(writablePath_, ec);
        writableBroken_ = static_cast<bool>(ec);
        if (ec) {
            log("FileUtils: cannot create the data folder %s: %s; progress is kept in memory for this run",
                writablePath_.c_str(), ec.message().c_str());
        }
        // Set after a failure too, so the attempt and its log line are not repeated on each call.
        writableReady_ = true;
    }
    return writablePath_;
}

std::string FileUtils::defaultWritablePath() { return writablePathFromEnvironment(); }

std::string FileUtils::userFolder(const char* xdgVariable, const char* belowHome) {
    // A relative value is invalid and ignored, as if unset.
    const char* xdg = env(xdgVariable);
    // XDG_DATA_HOME=/home/u/d/ gives /home/u/d/mirabel/. Unset, it gives
    // /home/u/.local/share/mirabel/ from HOME, or the same below /tmp without HOME.
    if (xdg && xdg[0] == '/') {
        std::string base = xdg;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        return withSlash(base + "/mirabel");
    }
    const char* home = env("HOME");
    return withSlash(std::string(home ? home : "/tmp") + "/" + belowHome + "/mirabel");
}

std::string FileUtils::getCachePath() const {
    // With no cache folder set, cache files share the data folder.
    if (cachePath_.empty()) return getWritablePath();
    std::error_code ec;
    if (!cacheReady_) fs::create_directories(cachePath_, ec);
    cacheReady_ = true;
    return cachePath_;
}

void FileUtils::setCachePath(std::string path) {
    cachePath_ = path.empty() ? std::string() : absoluteFolder(path);
    cacheReady_ = false;
}

void FileUtils::setConfigPath(std::string path) { configPath_ = path.empty() ? std::string() : absoluteFolder(path); }

void FileUtils::setWritablePath(std::string path) {
    writablePath_ = path.empty() ? std::string() : absoluteFolder(path);
    // Makes the next getWritablePath() create the new folder; after an empty path it also picks
    // the default from the environment again.
    writableReady_ = false;
}

// The first match wins. "--data-dir" as the last argument has no value and is skipped;
// "--data-dir=/x" is cut after its 11 leading characters, giving "/x".
std::string FileUtils::dataDirFromArgs(int argc, const char* const* argv) {
    const std::string flag = "--data-dir";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == flag && i + 1 < argc) return argv[i + 1];
        if (a.rfind(flag + "=", 0) == 0) return a.substr(flag.size() + 1);
    }
    return {};
}

bool FileUtils::createDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories() returns false for a folder that already exists, so success is judged by
    // the error code and the result on disk.
    return !ec && fs::is_directory(path, ec);
}

bool FileUtils::removeDirectory(const std::string& path) {
    std::error_code ec;
    // Removal takes the whole tree, so a plain file or a missing path is turned away first with
    // false.
    if (!fs::is_directory(path, ec)) return false;
    fs::remove_all(path, ec);
    return !ec;
}

bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::remove(path, ec);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) createDirectory(parent.string());
    // Truncates and rewrites in place, without the temporary, fsync and rename of
    // durable::replaceFile(). A parent folder that could not be made shows up here as a failed
    // open.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing pushes out the buffered bytes, so a full disk may only show now; the stream is
    // tested after it for that reason.
    out.close();
    return static_cast<bool>(out);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    return writeDataToFile(std::vector<uint8_t>(text.begin(), text.end()), path);
}

}  // namespace eng
