#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LayoutLoader.h"

namespace eng::ui {

namespace {

void preloadPicture(const std::string& file) {
    if (!file.empty()) TextureCache::getInstance()->preloadImage(file);
}

void preloadNode(const NodeDesc& n) {
    for (const ImageRef& ref : n.images)
        if (ref.source == ImageRef::Source::File) preloadPicture(ref.name);
    preloadPicture(n.atlas);
    for (const NodeDesc& c : n.children) preloadNode(c);
}

}  // namespace

bool LayoutLoader::preloadResources(const std::string& file) {
    LayoutFile layout;
    std::string fault;
    if (!check(file, layout, fault, Check::Syntax)) {
        logLine(fault);
        return false;
    }
    for (const std::string& sheet : layout.spriteSheets) SpriteFrameCache::getInstance()->preloadSpriteFramesWithFile(sheet);
    preloadNode(layout.root);
    if (layout.timeline)
        for (const TrackDesc& track : layout.timeline->tracks)
            if (track.property == TrackProperty::Texture)
                for (const Keyframe& key : track.keys) preloadPicture(key.text);
    return true;
}

}  // namespace eng::ui
