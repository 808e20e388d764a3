#pragma once

#include <string>

// The writable folder as the desktop shell settles it once at start-up.
namespace DataFolder {

// `dir` made absolute against `workingFolder` (already absolute: unchanged), without "."
// and ".." parts, so that later changes of the working folder cannot move it.
std::string resolve(const std::string& dir, const std::string& workingFolder);
// The folder from --data-dir, else MIRABEL_DATA_DIR (`fromEnv`, may be null), resolved;
// empty when neither is given (the default folder is absolute already).
std::string choose(const std::string& fromOption, const char* fromEnv, const std::string& workingFolder);
// Where the kit's downloads are cached and the user's settings files are read. A data
// folder given to the run (`given`: --data-dir, MIRABEL_DATA_DIR or a headless run's own)
// keeps the cache in "<given>/cache/" and has no config folder, so the run is
// self-contained; otherwise $XDG_CACHE_HOME/mirabel/ and $XDG_CONFIG_HOME/mirabel/ (each
// ~/.cache, ~/.config when unset or relative).
struct UserFolders {
    std::string cache, config;
};
UserFolders userFolders(const std::string& given);
// A new, empty folder "mirabel-XXXXXX" in `tmpdir` (TMPDIR; null, empty or relative: /tmp)
// for a run that must not touch the player's folder. Empty when it cannot be made.
std::string makeTemporary(const char* tmpdir);
// Moves the settings store aside (never deletes it) under a name that is not taken:
// "<store>.reset-<time>", then "-1", "-2"... The new path; empty when there was no store
// or it could not be moved (`error` says why).
std::string moveStoreAside(const std::string& storePath, long long now, std::string& error);

}  // namespace DataFolder
