/*
 * Keeps one texture per key and decodes pictures either on request or ahead of time on a worker. A
 * preload moves from the pending list into the texture map once its job is done, through the
 * per-frame call or through an addImage() that needs it sooner. Textures purged while still
 * referenced elsewhere are remembered weakly and taken back on the next request. Two counters
 * steer removal: a serial per insertion, compared with marks, and a purge count that lets a recent
 * preload survive the screen change it was made for.
 */
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <memory>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/base/Log.h"
#include "engine/media/DevicePixels.h"
#include "engine/media/Image.h"
#include "engine/media/ImageDecoder.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"

namespace eng {
namespace {
std::unique_ptr<TextureCache> gCache;
// At 0, preloads are adopted as soon as they are decoded. Above 0, each is adopted that many
// frames after it was asked for, waiting for the decoder if need be, so the frame does not depend
// on decoding speed.
unsigned gSettleFrames = 0;
}  // namespace

struct TextureCache::Pending {
    std::shared_ptr<ImageDecoder::Job> job;
    std::string fileName;  // as the caller named it, for the log
    unsigned askedAt = 0;  // frame count when it was asked for
};

TextureCache* TextureCache::getInstance() {
    if (!gCache) gCache.reset(new TextureCache());
    return gCache.get();
}

void TextureCache::destroyInstance() { gCache.reset(); }

// Never creates the cache. The frame count advances even with nothing pending, since later
// requests are stamped with it.
void TextureCache::finishPreloadsIfAny(RenderDevice* device) {
    if (!gCache) return;
    ++gCache->frames_;
    if (!gCache->pending_.empty()) gCache->finishPreloads(device);
}

void TextureCache::setPreloadSettleFrames(unsigned n) { gSettleFrames = n; }

TextureCache::TextureCache() {
#ifdef __GLIBC__
    // Pixel buffers (0.1 to 4 MB, freed right after their upload) must go back to the system:
    // left to itself glibc raises this threshold after the first such free and keeps later
    // buffers in a heap that does not shrink (the tour's peak RSS: 37 MB, 31.6 MB with it fixed).
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
    (void)fixed;
#endif
}

// A job under way keeps itself alive on the worker, so pending entries may go in any order.
TextureCache::~TextureCache() = default;

// A stored key wins over a file lookup, so textures added under names that are not files can be
// found. A name that resolves to nothing is returned unchanged.
std::string TextureCache::keyFor(const std::string& name) const {
    if (textures_.count(name)) return name;
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    return path.empty() ? name : path;
}

// Tries the cheapest source first: the cache, a released texture still alive, a decode under way,
// and last a decode on the calling thread.
Texture2D* TextureCache::addImage(const std::string& fileName) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("can't find file(%s)", fileName.c_str());
        return nullptr;
    }
    auto it = textures_.find(path);
    if (it != textures_.end()) {
        // The preload has now served its purpose, so the next purge treats the texture like any
        // other.
        preloadedAt_.erase(path);
        return it->second.get();
    }
    if (Texture2D* held = reclaim(path)) return held;
    if (auto p = pending_.find(path); p != pending_.end()) {
        // Blocks until the worker is done instead of decoding the same file twice. With no device
        // passed to adopt(), the upload is left for later.
        decoder_->wait(*p->second.job);
        Pending pending = std::move(p->second);
        pending_.erase(p);
        preloadedAt_.erase(path);
        return adopt(path, pending, nullptr);
    }
    DevicePixels pixels;
    if (!pixels.decodeFile(path)) {
        log("can't decode image(%s)", fileName.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithPixels(std::move(pixels), path);
    insert(path, texture);
    return texture;
}

// The key is used as given, without a path lookup, and a texture already stored under it wins over
// the bytes.
Texture2D* TextureCache::addImage(const uint8_t* bytes, size_t size, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    if (Texture2D* held = reclaim(key)) return held;
    Image image;
    if (!image.initWithBytes(bytes, size)) {
        log("can't decode image(%s)", key.c_str());
        return nullptr;
    }
    return addImage(image, key);
}

// Does not look for an existing entry: a texture already under the key is replaced.
Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) {
        log("empty image(%s)", key.c_str());
        return nullptr;
    }
    insert(key, texture);
    return texture;
}

void TextureCache::preloadImage(const std::string& fileName) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("can't find file(%s)", fileName.c_str());
        return;
    }
    // Stamped before the early return, so asking again renews the protection of a picture already
    // loaded or pending.
    preloadedAt_[path] = purges_;
    // reclaim() does work here: a released texture that is still alive goes back into the cache
    // and needs no decode.
    if (textures_.count(path) || pending_.count(path) || reclaim(path)) return;
    if (!decoder_) decoder_ = std::make_unique<ImageDecoder>();
    pending_[path] = Pending{decoder_->submit(path), fileName, frames_};
}

void TextureCache::finishPreloads(RenderDevice* device) { adoptDecoded(device, false); }

// Moves finished jobs into the cache. With 3 settle frames, a picture asked for at frame 10 is
// left alone until frame 13, then waited for. With `everything` set, the frame check is skipped.
void TextureCache::adoptDecoded(RenderDevice* device, bool everything) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        const bool due = everything || frames_ >= it->second.askedAt + gSettleFrames;
        if (gSettleFrames > 0 && due) decoder_->wait(*it->second.job);
        if (!due || !decoder_->isDone(*it->second.job)) {
            ++it;
            continue;
        }
        // Copied because erasing the entry destroys the key, and the path is needed afterwards.
        const std::string path = it->first;
        Pending pending = std::move(it->second);
        it = pending_.erase(it);
        // Asked for before the purge it was meant to outlive, and not used since: not wanted.
        if (!isFreshPreload(path) && preloadedAt_.count(path)) {
            preloadedAt_.erase(path);
            continue;
        }
        adopt(path, pending, device);
    }
}

// Only blocks; the results stay pending until a later call adopts them. The decoder exists
// whenever something is pending, because preloadImage() creates it first.
void TextureCache::waitForDecodes() {
    for (auto& [path, pending] : pending_) decoder_->wait(*pending.job);
}

void TextureCache::waitForPreloads(RenderDevice* device) {
    // Needed because adoptDecoded() does not wait by itself when the settle count is 0.
    for (auto& [path, pending] : pending_) decoder_->wait(*pending.job);
    adoptDecoded(device, true);
}

// The job must be finished, as its pixels are moved out. A failed decode is logged and gives null,
// with no second attempt.
Texture2D* TextureCache::adopt(const std::string& path, Pending& pending, RenderDevice* device) {
    ImageDecoder::Job& job = *pending.job;
    Texture2D* texture = job.ok ? Texture2D::createWithPixels(std::move(job.pixels), path) : nullptr;
    if (!texture) {
        log("can't decode image(%s)", pending.fileName.c_str());
        return nullptr;
    }
    insert(path, texture);
    if (device) device->prepareTexture(texture);
    return texture;
}

// A preload outlives one purge. Stamped at purge count 4, it is still fresh during purge 5 (4 + 1
// >= 5) but no longer during purge 6.
bool TextureCache::isFreshPreload(const std::string& key) const {
    auto it = preloadedAt_.find(key);
    return it != preloadedAt_.end() && it->second + 1 >= purges_;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

// Each insertion takes a new serial, so a reclaimed texture counts as newly added for
// removeTexturesAddedSince().
void TextureCache::insert(const std::string& key, Texture2D* texture) {
    textures_[key] = texture;
    addedAt_[key] = nextSerial_++;
    released_.erase(key);
}

// The weak entry is removed whether or not the texture is still alive; if it is, the cache holds
// it again.
Texture2D* TextureCache::reclaim(const std::string& key) {
    auto it = released_.find(key);
    if (it == released_.end()) return nullptr;
    Texture2D* texture = it->second.get();
    released_.erase(it);
    if (texture) insert(key, texture);
    return texture;
}

// Returns the next iterator so callers can drop while walking the map. The weak reference is taken
// before the erase gives up the cache's own.
TextureCache::Map::iterator TextureCache::drop(Map::iterator it) {
    // Still on show somewhere: remembered weakly, so that it is found again, never decoded twice.
    if (it->second->getReferenceCount() > 1) released_[it->first] = WeakPtr<Texture2D>(it->second.get());
    addedAt_.erase(it->first);
    return textures_.erase(it);
}

void TextureCache::forgetDeadReleases() {
    for (auto it = released_.begin(); it != released_.end();) it = it->second ? std::next(it) : released_.erase(it);
}

// Removes entries whose serial is at or above the mark, sparing fresh preloads.
void TextureCache::removeTexturesAddedSince(Mark mark) {
    forgetDeadReleases();
    for (auto it = textures_.begin(); it != textures_.end();)
        it = addedAt_[it->first] >= mark && !isFreshPreload(it->first) ? drop(it) : std::next(it);
}

// Counts 4 bytes per pixel whatever the device format, so 100 by 50 gives 20000. Released textures
// still on show are not included.
size_t TextureCache::getTextureBytes() const {
    size_t bytes = 0;
    for (const auto& [key, texture] : textures_)
        bytes += size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4;
    return bytes;
}

// Unlike drop(), leaves no weak record, so the next request for the key makes a new texture even
// if this one is still in use.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) {
            preloadedAt_.erase(it->first);
            addedAt_.erase(it->first);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // Resolved once, before the first erase, because keyFor() looks in textures_ and could answer
    // differently afterwards.
    const std::string k = keyFor(key);
    textures_.erase(k);
    addedAt_.erase(k);
    released_.erase(k);
    preloadedAt_.erase(k);
}

void TextureCache::removeAllTextures() {
    // Comes first, so that the freshness checks below already count this purge.
    ++purges_;
    forgetDeadReleases();
    for (auto it = textures_.begin(); it != textures_.end();)
        it = isFreshPreload(it->first) ? std::next(it) : drop(it);
    // Stale stamps of pending decodes stay, because adoptDecoded() uses them to recognise and
    // discard unwanted results.
    for (auto it = preloadedAt_.begin(); it != preloadedAt_.end();)
        it = isFreshPreload(it->first) || pending_.count(it->first) ? std::next(it) : preloadedAt_.erase(it);
}

// Does not advance the purge count, so preloads use up none of their protection here.
void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1 && !isFreshPreload(it->first))
            it = drop(it);
        else
            ++it;
    }
}



std::vector<std::string> TextureCache::getTextureKeys() const {
    std::vector<std::string> keys;
    keys.reserve(textures_.size());
    for (const auto& entry : textures_) keys.push_back(entry.first);
    // Sorted so that the result does not depend on the map's order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace eng
