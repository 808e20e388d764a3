/*
 * Looks up the sprite sheets, pictures, fonts and atlases a layout names and adds a fault with a
 * JSON path for what it cannot find. Sprite sheets come first, because loading them fills the
 * shared SpriteFrameCache that the later frame lookups search. The node tree follows, then the
 * picture keys of the timeline if there is one. A failed lookup does not end the pass, so one run
 * can report several faults.
 */
#include <iterator>

#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutBuilder.h"
#include "engine/ui/RendererSlot.h"

namespace eng::ui {

namespace {

// JSON keys of the picture roles, indexed by ImageRole.
constexpr const char* kRoleKeys[] = {"image", "normal", "pressed", "disabled", "box", "boxSelected", "cross"};
// Only the count is checked here: a role added without a key stops the build, but the order must
// be kept in step with ImageRole by hand.
static_assert(std::size(kRoleKeys) == size_t(ImageRole::Count));

class ResourceCheck {
public:
    explicit ResourceCheck(Faults& faults) : faults_(faults) {}

    void sheets(const std::vector<std::string>& list, const char* key) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string& sheet = list[i];
            std::string at = std::string("/") + key + "/" + std::to_string(i);
            // A missing sheet has its fault already; going on would add a second one for the same
            // path.
            if (!fileExists(sheet, at)) continue;
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
            if (!SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet))
                faults_.add(at, "sprite sheet \"" + sheet + "\" could not be loaded");
        }
    }

    void node(const NodeDesc& n) {
        for (size_t r = 0; r < size_t(ImageRole::Count); ++r) {
            const ImageRef& ref = n.images[r];
            if (ref.empty()) continue;
            bool frame = ref.source == ImageRef::Source::Frame;
            picture(ref.name, frame, n.jsonPath + "/" + kRoleKeys[r] + (frame ? "/frame" : "/file"));
        }
        // A bitmap font is always a file, while other kinds may name a system font: "Arial" is not
        // checked, "a.ttf" is.
        bool fontIsFile = n.kind == NodeKind::TextBMFont || isFontFile(n.font);
        if (!n.font.empty() && fontIsFile) fileExists(n.font, n.jsonPath + "/font");
        if (!n.atlas.empty()) fileExists(n.atlas, n.jsonPath + "/atlas");
        for (const NodeDesc& c : n.children) node(c);
    }

    void tracks(const TimelineDesc& t) {
        for (const TrackDesc& track : t.tracks) {
            // Frame keys go to the sprite frame cache and texture keys to the file check; other
            // tracks are skipped.
            if (track.property != TrackProperty::Frame && track.property != TrackProperty::Texture) continue;
            for (size_t k = 0; k < track.keys.size(); ++k)
                picture(track.keys[k].text, track.property == TrackProperty::Frame,
                        track.jsonPath + "/keys/" + std::to_string(k) + "/value");
        }
    }

private:
    bool fileExists(const std::string& name, const std::string& at) {
        if (FileUtils::getInstance()->isFileExist(name)) return true;
        faults_.add(at, "missing file \"" + name + "\"");
        return false;
    }

    void picture(const std::string& name, bool frame, const std::string& at) {
        if (!frame) {
            fileExists(name, at);
            return;
        }
        if (!SpriteFrameCache::getInstance()->findSpriteFrame(name)) faults_.add(at, "no sprite frame \"" + name + "\"");
    }

    Faults& faults_;
};

}  // namespace

void LayoutBuilder::checkResources(const LayoutFile& file, Faults& faults) {
    ResourceCheck check(faults);
    check.sheets(file.spriteSheets, "spriteSheets");
    check.node(file.root);
    if (file.timeline) check.tracks(*file.timeline);
}

}  // namespace eng::ui
