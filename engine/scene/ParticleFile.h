#pragma once

#include <string>

#include "engine/scene/ParticleConfig.h"

namespace eng {

class Texture2D;

// A particle file (a property-list dictionary) read into a config, and the textures
// emitters draw with.
class ParticleFile {
public:
    // Missing file or not a dictionary: one log line naming it, false.
    bool load(const std::string& fileName);
    const ParticleConfig& config() const { return config_; }
    // Folder of the file (ending with '/'), which texture names are relative to.
    const std::string& folder() const { return folder_; }

    // A texture name from a file in folder: relative to the folder when it is there, else
    // looked up along the search paths.
    static std::string texturePath(const std::string& folder, const std::string& name);
    // Through the texture cache; a missing file logs one line and gives null.
    static Texture2D* loadTexture(const std::string& fileName);
    // A soft white dot drawn in code, kept in the texture cache.
    static Texture2D* defaultTexture();

private:
    ParticleConfig config_;
    std::string folder_;
};

}  // namespace eng
