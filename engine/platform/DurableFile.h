#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng::durable {

// Replaces the file at `path` with `data` so that a crash or power cut at any moment leaves
// either the whole old file or the whole new one: write a sibling temporary, fsync it, rename
// it over the target, fsync the folder. On failure the temporary is removed, `error` says
// which call failed, and the old file is untouched unless the failing call came after the
// rename (then the new file is whole but its durability was not confirmed).
bool replaceFile(const std::string& path, std::string_view data, std::string* error);

// Makes a rename or a new entry in `dir` durable.
bool syncDirectory(const std::string& dir, std::string* error);
// Flushes an open descriptor to the disk (through the hook below).
bool syncDescriptor(int fd, const std::string& what, std::string* error);

// Puts the folder `staging` in the place of `target` in one step: the two are swapped
// atomically when the file system can (then `staging` holds the previous content), else
// `target` is first renamed to `<target>.old` (recoverFolder() undoes a crash in between).
// A folder that does not exist yet is simply renamed into place. The parent is synced.
bool switchFolder(const std::string& staging, const std::string& target, std::string* error);
// Completes or undoes a switchFolder() interrupted between its two renames.
void recoverFolder(const std::string& target);
std::string oldFolderFor(const std::string& target);

// Reads the whole regular file at `path` (never through the resource search path). Returns 0,
// or the errno that stopped it: ENOENT when missing, EISDIR / EINVAL when the path is a folder
// or not a regular file. The hook below sees "read-open" and "read".
int readFile(const std::string& path, std::string& out);

// Name of the temporary that replaceFile() writes beside `path`.
std::string temporaryPathFor(const std::string& path);

// Test hook for fault injection: called before each file call with its name ("open",
// "write", "fsync", "close", "rename", "opendir"); a nonzero result is taken as that call's
// errno and the call is not made. An empty hook turns injection off.
using FileCallHook = std::function<int(const char* call)>;
void setFileCallHook(FileCallHook hook);
// Runs the hook for `call`; 0 when the call may proceed.
int injectedError(const char* call);

}  // namespace eng::durable
