#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Image;
class ImageDecoder;
class RenderDevice;
class Texture2D;

// Owns the loaded textures, by key: the full path for files, the caller's key for bytes.
// Nodes borrow from it; a texture removed here lives on while a node still holds it.
//
// Preloading (docs/preloading.md): preloadImage() decodes a file on a worker thread while the
// current screen runs; finishPreloads() adopts and uploads finished decodes on the main thread
// (the director calls it every frame), and addImage() of a file still decoding waits for it
// instead of decoding it twice. A preloaded texture outlives the next removeAllTextures() (the
// screen switch it was loaded for) and, unused by then, is dropped at the one after.
//
// A texture removed while a node still shows it is remembered weakly: addImage() of its file
// takes it back, the same object, until its last holder lets go. What the next screen shares
// with the last is never decoded twice, and the cache keeps nothing its screen left.
class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture and the instance (screen changes, tests, shutdown).
    static void destroyInstance();
    // Once a frame (the director): counts the frame, then finishPreloads() on the
    // instance, if there is one.
    static void finishPreloadsIfAny(RenderDevice* device);
    // With n > 0 a preload is adopted exactly n frames after it was asked for, waited for
    // if its decode is not done by then: the frame count decides, not the decode thread,
    // so runs on the virtual clock (and recordings) replay alike. 0, the default: adopted
    // in the first frame that finds it decoded.
    static void setPreloadSettleFrames(unsigned n);

    // Missing or undecodable file: one log line naming it, null.
    Texture2D* addImage(const std::string& fileName);
    Texture2D* addImage(const uint8_t* bytes, size_t size, const std::string& key);
    Texture2D* addImage(const Image& image, const std::string& key);

    // Starts decoding the file in the background; a missing file logs its name. Loaded or
    // already decoding: nothing.
    void preloadImage(const std::string& fileName);
    // Adopts the decodes that finished and, with a device, uploads them now.
    void finishPreloads(RenderDevice* device);
    // Blocks until every preload is decoded, then adopts them (tests; a screen that must not
    // start without its pictures).
    void waitForPreloads(RenderDevice* device);
    // Blocks until every preload is decoded, adopting none (tests of the settle frames).
    void waitForDecodes();
    // Decodes asked for and not yet adopted.
    size_t getPendingPreloadCount() const { return pending_.size(); }

    // Takes a key or a file name that resolves to one.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // A point in the cache's history: what a part of a screen (the arcade over the title) adds
    // after it is released with removeTexturesAddedSince(), fresh preloads excepted.
    using Mark = unsigned long;
    Mark mark() const { return nextSerial_; }
    void removeTexturesAddedSince(Mark mark);
    // Drops textures that nothing but the cache holds (fresh preloads stay).
    void removeUnusedTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // The pixels of the cached textures, 4 bytes each.
    size_t getTextureBytes() const;
    // The keys held now, sorted (leak reports).
    std::vector<std::string> getTextureKeys() const;

    ~TextureCache();

private:
    struct Pending;
    TextureCache();
    std::string keyFor(const std::string& name) const;
    Texture2D* adopt(const std::string& path, Pending& pending, RenderDevice* device);
    // The decodes that are due (all of them with `everything`) and done.
    void adoptDecoded(RenderDevice* device, bool everything);
    // Preloads asked for since the last purge, which the next purge keeps.
    bool isFreshPreload(const std::string& key) const;

    using Map = std::unordered_map<std::string, RefPtr<Texture2D>>;
    void insert(const std::string& key, Texture2D* texture);
    // A removed texture some node still holds, put back under its key; null when none.
    Texture2D* reclaim(const std::string& key);
    Map::iterator drop(Map::iterator it);
    void forgetDeadReleases();

    Map textures_;
    // Key -> when it was added (mark()).
    std::unordered_map<std::string, Mark> addedAt_;
    Mark nextSerial_ = 0;
    std::unordered_map<std::string, WeakPtr<Texture2D>> released_;
    std::unique_ptr<ImageDecoder> decoder_;
    std::unordered_map<std::string, Pending> pending_;
    // Key -> the purge count when its preload was asked for; erased once a caller uses it.
    std::unordered_map<std::string, unsigned> preloadedAt_;
    unsigned purges_ = 0;
    unsigned frames_ = 0;
};

}  // namespace eng
