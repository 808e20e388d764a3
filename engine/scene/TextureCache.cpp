#include "engine/scene/TextureCache.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Image.h"
#include "engine/scene/Texture2D.h"

namespace eng {
namespace {
std::unique_ptr<TextureCache> gCache;
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!gCache) gCache.reset(new TextureCache());
    return gCache.get();
}

void TextureCache::destroyInstance() { gCache.reset(); }

std::string TextureCache::keyFor(const std::string& name) const {
    if (textures_.count(name)) return name;
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    return path.empty() ? name : path;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("can't find file(%s)", fileName.c_str());
        return nullptr;
    }
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second.get();
    Image image;
    if (!image.initWithFile(path)) {
        log("can't decode image(%s)", fileName.c_str());
        return nullptr;
    }
    return addImage(image, path);
}

Texture2D* TextureCache::addImage(const uint8_t* bytes, size_t size, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    Image image;
    if (!image.initWithBytes(bytes, size)) {
        log("can't decode image(%s)", key.c_str());
        return nullptr;
    }
    return addImage(image, key);
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) {
        log("empty image(%s)", key.c_str());
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(keyFor(key)); }

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace eng
