#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class PlistValue;
class SpriteFrame;
class Texture2D;

// Named sprite frames, loaded from sprite sheets (a property-list index plus its PNG; see
// docs/sprite-sheets.md). Frame names are global: a later sheet's frame replaces an earlier
// one of the same name.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adding a sheet that is already loaded does nothing. A missing or unusable index or
    // texture: one log line naming it, nothing added.
    void addSpriteFramesWithFile(const std::string& plist);
    // Starts decoding the sheet's picture in the background, for a screen about to open
    // (TextureCache::preloadImage); adding the sheet later is then a matter of its frames.
    void preloadSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // The same, but keeps every sheet, whole, whose texture is in `inUse` or that was added
    // under a hold: a layer that stays on show across a screen change (the arcade over the
    // title) goes on finding the frames it has not made sprites of yet.
    void removeSpriteFramesExcept(const std::unordered_set<const Texture2D*>& inUse);
    // Sheets added from now until the hold is released are kept by removeSpriteFramesExcept().
    using Hold = unsigned long;
    Hold holdNewSheets();
    void releaseHold(Hold hold);
    // Drops frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();

    // Missing: one log line naming the frame, null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Missing: null, silently (for callers that try several sources).
    SpriteFrame* findSpriteFrame(const std::string& name) const;

private:
    SpriteFrameCache() = default;
    void addFramesFromDict(const PlistValue& frames, class Texture2D* texture, const std::string& sheet);
    void forgetFrame(const std::string& name);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    struct Sheet {
        std::vector<std::string> names;
        // False once one of its frames was dropped: adding the sheet again reloads it.
        bool complete = true;
        Hold addedAt = 0;
    };
    bool isHeld(const Sheet& sheet) const { return !holds_.empty() && sheet.addedAt >= *holds_.begin(); }
    Hold nextSerial_ = 1;
    std::multiset<Hold> holds_;
    // By full path of the index file.
    std::unordered_map<std::string, Sheet> sheets_;
    // Frame name -> sheet that added it.
    std::unordered_map<std::string, std::string> frameSheet_;
};

}  // namespace eng
