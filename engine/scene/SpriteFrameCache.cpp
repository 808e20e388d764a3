/*
 * Turns sprite sheet index files into named frames and decides when those names are let go. Adding
 * a sheet resolves its path, parses the index, gets the picture from TextureCache and stores one
 * frame per usable entry. Three maps have to agree: frames by name, sheets by full path, and the
 * owner record that says which sheet a name currently belongs to, which settles removal when
 * several sheets define the same name. Serial numbers handed to sheets as they are added let a
 * hold cover those that came after it.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/PlistReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

std::unique_ptr<SpriteFrameCache> gCache;

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The picture named in the metadata, else the index's own name with ".png".
std::string textureFileFor(const PlistValue& root, const std::string& plistPath) {
    std::string name = root["metadata"]["textureFileName"].asString();
    if (!name.empty()) return FileUtils::isAbsolutePath(name) ? name : folderOf(plistPath) + name;
    // With no name in the metadata, "ui/menu.plist" leads to "ui/menu.png".
    size_t dot = plistPath.rfind('.');
    return (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
}

// A zero-sized rect passes; only negative sizes are refused.
bool validFrameRect(const Rect& r) { return r.size.width >= 0 && r.size.height >= 0; }

// Only the frame rect is mandatory. Without a usable sourceSize the frame counts as untrimmed and
// its original size is the rect's own.
SpriteFrame* frameFromDict(const PlistValue& entry, Texture2D* texture) {
    Rect rect;
    if (!PlistReader::parseRect(entry["frame"].asString(), rect) || !validFrameRect(rect)) return nullptr;
    Vec2 offset;
    PlistReader::parsePoint(entry["offset"].asString(), offset);
    Size original = rect.size;
    Size source;
    if (PlistReader::parseSize(entry["sourceSize"].asString(), source) && source.width >= 0 && source.height >= 0)
        original = source;
    return SpriteFrame::create(texture, rect, offset, original);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gCache) gCache.reset(new SpriteFrameCache());
    return gCache.get();
}

void SpriteFrameCache::destroyInstance() { gCache.reset(); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("can't find file(%s)", plist.c_str());
        return;
    }
    auto known = sheets_.find(path);
    // A sheet that has lost a frame is not complete, so it falls through and all its frames are
    // built again.
    if (known != sheets_.end() && known->second.complete) return;
    PlistValue root = PlistReader::parse(FileUtils::getInstance()->getStringFromFile(path));
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        log("not a sprite sheet index(%s)", plist.c_str());
        return;
    }
    // The texture comes before any map is touched, so a picture that fails to load leaves the
    // cache as it was.
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFileFor(root, path));
    if (!texture) return;
    addFramesFromDict(*frames, texture, path);
}

// Reads the index only to learn which picture to decode. No sheet is recorded, so
// addSpriteFramesWithFile() still has to run and parses the index again.
void SpriteFrameCache::preloadSpriteFramesWithFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("can't find file(%s)", plist.c_str());
        return;
    }
    PlistValue root = PlistReader::parse(FileUtils::getInstance()->getStringFromFile(path));
    if (const PlistValue* frames = root.find("frames"); !frames || !frames->isDict()) {
        log("not a sprite sheet index(%s)", plist.c_str());
        return;
    }
    TextureCache::getInstance()->preloadImage(textureFileFor(root, path));
}

void SpriteFrameCache::addFramesFromDict(const PlistValue& frames, Texture2D* texture, const std::string& sheet) {
    Sheet& entry = sheets_[sheet];
    // A reload starts from an empty name list, marked complete, and takes a new serial, so it
    // counts as newly added for holds.
    entry = Sheet{};
    entry.addedAt = nextSerial_++;
    for (size_t i = 0; i < frames.keys().size(); ++i) {
        const std::string& name = frames.keys()[i];
        SpriteFrame* frame = frameFromDict(frames.items()[i], texture);
        if (!frame) {
            log("bad sprite frame(%s) in (%s)", name.c_str(), sheet.c_str());
            continue;
        }
        addSpriteFrame(frame, name);
        // Has to follow addSpriteFrame(), which clears the owner of the name.
        frameSheet_[name] = sheet;
        entry.names.push_back(name);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    auto sheet = sheets_.find(path);
    return sheet != sheets_.end() && sheet->second.complete;
}

// A frame added directly belongs to no sheet, so removing the sheet that used to own its name
// leaves it alone. The name is also written into the frame itself: one frame added under two names
// reports the later one.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    frames_[name] = frame;
    frameSheet_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    auto sheet = sheets_.find(path);
    if (sheet == sheets_.end()) return;
    for (const std::string& name : sheet->second.names) {
        auto owner = frameSheet_.find(name);
        // A later sheet may have replaced the frame under this name: leave that one.
        if (owner == frameSheet_.end() || owner->second != path) continue;
        frames_.erase(name);
        frameSheet_.erase(owner);
    }
    sheets_.erase(sheet);
}

// Drops one name and marks its sheet incomplete, so that adding the sheet again restores it. The
// name is used after the erase, so it must not refer to the key stored in frames_.
void SpriteFrameCache::forgetFrame(const std::string& name) {
    frames_.erase(name);
    auto owner = frameSheet_.find(name);
    if (owner == frameSheet_.end()) return;
    auto sheet = sheets_.find(owner->second);
    if (sheet != sheets_.end()) sheet->second.complete = false;
    frameSheet_.erase(owner);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { forgetFrame(name); }

// Holds and the serial counter stay, so a hold taken earlier still covers sheets added after this.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
    frameSheet_.clear();
}

// The hold is the serial the next sheet will get. If that is 5, sheets numbered 5 and up are held
// and sheet 4 is not. Two holds with no sheet added in between are equal, hence the multiset.
SpriteFrameCache::Hold SpriteFrameCache::holdNewSheets() {
    holds_.insert(nextSerial_);
    return nextSerial_;
}

void SpriteFrameCache::releaseHold(Hold hold) {
    auto it = holds_.find(hold);
    // Erasing by iterator removes one hold; erasing by value would also release equal holds taken
    // by others.
    if (it != holds_.end()) holds_.erase(it);
}

// Works in two passes: frames first, then the sheets left owning no name. A frame without a sheet
// can be kept only through its texture.
void SpriteFrameCache::removeSpriteFramesExcept(const std::unordered_set<const Texture2D*>& inUse) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        auto owner = frameSheet_.find(it->first);
        auto sheet = owner == frameSheet_.end() ? sheets_.end() : sheets_.find(owner->second);
        if (inUse.count(it->second->getTexture()) || (sheet != sheets_.end() && isHeld(sheet->second))) {
            ++it;
            continue;
        }
        // The owner goes first because the key is read from the frame entry erased on the next
        // line.
        frameSheet_.erase(it->first);
        it = frames_.erase(it);
    }
    // A sheet's frames share its texture: a sheet is kept whole or dropped whole.
    for (auto it = sheets_.begin(); it != sheets_.end();) {
        const std::string& path = it->first;
        bool kept = std::any_of(it->second.names.begin(), it->second.names.end(), [&](const std::string& name) {
            auto owner = frameSheet_.find(name);
            return owner != frameSheet_.end() && owner->second == path;
        });
        it = kept ? std::next(it) : sheets_.erase(it);
    }
}

// A count of 1 is the cache's own reference. Names are copied out first because forgetFrame()
// erases from the map being walked.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const auto& [name, frame] : frames_)
        if (frame->getReferenceCount() == 1) unused.push_back(name);
    for (const std::string& name : unused) forgetFrame(name);
}

// The pointer is borrowed: a caller that keeps it past a removal needs its own reference.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) log("can't find sprite frame(%s)", name.c_str());
    return frame;
}

}  // namespace eng
