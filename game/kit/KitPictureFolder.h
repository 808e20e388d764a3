#pragma once

#include <cstddef>
#include <set>
#include <string>

// The kit's downloaded pictures in the writable folder (files named by the MD5 of their URL
// plus a picture extension) and the two cache indexes that name them. A picture that no
// index names any more is deleted; the pictures together stay under a size cap, the oldest
// files that no index names going first.
namespace kitpictures {
constexpr size_t kFolderCapBytes = 24u << 20;

// A name the kit gives a downloaded picture: 32 lower-case hex digits and a picture extension.
bool isPictureName(const std::string& name);
// What the index `index` names now. Files it named before and that no index names now are
// deleted; then the folder is held to its cap (once every index has said what it names).
void setNamedBy(const std::string& index, std::set<std::string> names);
// Whether any index names the file.
bool isNamed(const std::string& name);
// Deletes pictures no index names, oldest first, while the pictures total more than
// `capBytes`; nothing until both indexes have said what they name. Returns the files deleted.
size_t bound(size_t capBytes = kFolderCapBytes);
// Forgets what the indexes named (the kit shut down, tests).
void reset();
}  // namespace kitpictures
