#pragma once

#include <string>

// File helpers the kit's caches share.
namespace kitfiles {
// A name with no folder in it (and not "." or ".."): stays inside the writable folder.
bool isPlainFileName(const std::string& name);
// Writes the text whole (binary, truncating); false when the file cannot be written, in
// which case nothing else changes.
bool writeWhole(const std::string& path, const std::string& text);
// The same on the kit's worker thread, in the order asked (later writes of a file win).
void writeWholeInBackground(const std::string& path, std::string text);
}  // namespace kitfiles
