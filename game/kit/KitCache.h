#pragma once

#include <string>

// The kit's downloads (the ad settings, the picture indexes and the pictures) can all be
// fetched again: they live in the cache folder (FileUtils::getCachePath()), apart from the
// progress in the data folder.
namespace kitcache {

// Whether a file of that name is one of the kit's downloads: the ad settings, an index, or a
// picture named after its address (32 hex digits and an image extension).
bool isCacheFileName(const std::string& name);
// Moves the kit's downloads a data folder still holds (from before the cache folder) into
// `cacheFolder`; a file the cache already has stays where it is. How many moved.
int moveInto(const std::string& dataFolder, const std::string& cacheFolder);

}  // namespace kitcache
