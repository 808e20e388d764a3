#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace eng {

class Image;
class Texture2D;

// Owns the loaded textures, by key: the full path for files, the caller's key for bytes.
// Nodes borrow from it; a texture removed here lives on while a node still holds it.
class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture and the instance (screen changes, tests, shutdown).
    static void destroyInstance();

    // Missing or undecodable file: one log line naming it, null.
    Texture2D* addImage(const std::string& fileName);
    Texture2D* addImage(const uint8_t* bytes, size_t size, const std::string& key);
    Texture2D* addImage(const Image& image, const std::string& key);

    // Takes a key or a file name that resolves to one.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace eng
