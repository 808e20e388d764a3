#pragma once

#include <string>

// The files behind the desktop host's calls.
namespace HostFiles {

// One JSON object a line: {"name", "params", "value", "time"}.
bool appendEvent(const std::string& logPath, const std::string& name, const std::string& params, int value);
// Copies the picture into the folder (created when missing) under a name not yet taken there,
// through a temporary renamed into place (a crash leaves no broken picture); false when it
// cannot.
bool copyIntoFolder(const std::string& file, const std::string& folder);
// Removes the temporaries ("*.png.tmp") that a picture write cut short by a crash left in the
// folder; how many went.
int removeLeftoverPictureTemporaries(const std::string& folder);
// Package ids one a line; blank lines and lines starting with '#' are skipped.
bool listContains(const std::string& listPath, const std::string& packageId);
// $XDG_PICTURES_DIR, else the PICTURES entry of ~/.config/user-dirs.dirs, else ~/Pictures.
std::string userPicturesDir();

}  // namespace HostFiles
