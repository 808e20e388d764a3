#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Finds resources along an ordered list of search paths and owns the writable folder.
// Search paths are changed on the main thread; reads are safe from any thread as long as
// nobody changes the paths meanwhile.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance() starts from the default search paths.
    static void reset();

    // A relative search path is taken from the resource root ("ImgRes" -> <root>/ImgRes/).
    // A path already present is not added twice; with `front` it moves to the front.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void removeSearchPath(const std::string& path);
    // Folder the default search path points at (MIRABEL_RES_DIR, else next to the executable).
    const std::string& getResourceRoot() const { return resourceRoot_; }
    // The folders looked at for the resource tree, in order (the first that exists is used).
    static std::vector<std::string> resourceRootSearch();

    // Empty when not found; an absolute path that exists comes back as is.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;
    // Whole file as text / bytes; empty when missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    // False when missing; distinguishes an empty file from a missing one.
    bool readFile(const std::string& name, std::vector<uint8_t>& out) const;

    // Ends with '/'. Default: MIRABEL_DATA_DIR, else $XDG_DATA_HOME/mirabel/ (absolute only), else
    // ~/.local/share/mirabel/. Created on first use.
    std::string getWritablePath() const;
    // An empty path goes back to the default. A relative path is taken from the working
    // folder now and kept absolute.
    void setWritablePath(std::string path);
    // True once getWritablePath() found that the folder cannot be created (logged once).
    bool isWritablePathBroken() const { return writableReady_ && writableBroken_; }
    static std::string defaultWritablePath();
    // "$<xdgVariable>/mirabel/" when the variable holds an absolute path (a relative one is
    // ignored), else "~/<belowHome>/mirabel/": FileUtils::userFolder("XDG_CACHE_HOME", ".cache").
    static std::string userFolder(const char* xdgVariable, const char* belowHome);

    // Where downloaded files that can be fetched again are kept (ends with '/', created on
    // first use). Default: the writable folder; the desktop shell sets its own.
    std::string getCachePath() const;
    void setCachePath(std::string path);
    // The folder of the user's settings files, read before the writable folder's; empty
    // (the default) when there is none.
    const std::string& getConfigPath() const { return configPath_; }
    void setConfigPath(std::string path);
    // Value of "--data-dir DIR" or "--data-dir=DIR" in argv, empty when absent.
    static std::string dataDirFromArgs(int argc, const char* const* argv);

    // Creates every missing parent too.
    bool createDirectory(const std::string& path);
    bool removeDirectory(const std::string& path);
    bool removeFile(const std::string& path);
    // Creates the parent folder when missing. Not atomic: the settings store has its own.
    bool writeStringToFile(const std::string& text, const std::string& path);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    FileUtils();
    std::string resolveSearchPath(const std::string& path) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
    mutable bool writableReady_ = false;
    mutable bool writableBroken_ = false;
    std::string cachePath_, configPath_;
    mutable bool cacheReady_ = false;
};

}  // namespace eng
