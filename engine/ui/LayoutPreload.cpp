/*
 * Starts loading the sprite sheets and pictures a layout names, without building any node. The
 * file gets a syntax check, then its sheets, its node tree and its texture tracks are walked and
 * each picture file is handed to the texture cache.
 */
#include <string_view>

#include "engine/base/Log.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LayoutLoader.h"

namespace eng::ui {

namespace {

void preloadPicture(const std::string& file) {
    if (!file.empty()) TextureCache::getInstance()->preloadImage(file);
}

// A bitmap font's pages; the font's own text is small and parsed here, once per process.
void preloadFontPages(const std::string& font) {
    constexpr std::string_view kBitmapFont = ".fnt";
    // The length test comes first because the unsigned subtraction would wrap for a shorter name.
    // For "a.fnt" it is 5 - 4 = 1, and the comparison starts at the dot.
    if (font.size() < kBitmapFont.size() || font.compare(font.size() - kBitmapFont.size(), kBitmapFont.size(), kBitmapFont) != 0)
        return;
    std::shared_ptr<const BMFont> parsed = BMFont::load(font);
    if (!parsed) return;
    for (int page = 0; page < parsed->pageCount(); ++page) preloadPicture(parsed->pageFile(page));
}

void preloadNode(const NodeDesc& n) {
    // Frame references are passed over: their pictures belong to sprite sheets, which are
    // requested separately.
    for (const ImageRef& ref : n.images)
        if (ref.source == ImageRef::Source::File) preloadPicture(ref.name);
    preloadPicture(n.atlas);
    preloadFontPages(n.font);
    for (const NodeDesc& c : n.children) preloadNode(c);
}

}  // namespace

bool LayoutLoader::preloadResources(const std::string& file) {
    LayoutFile layout;
    std::string fault;
    // Syntax level on purpose: the resource check would load the sheets right here.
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
