// What the treatment scene decodes before it opens: the selection asks for it while its notice
// shows, so the scene's first frame finds every picture in the texture cache.

#include <cstdio>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LayoutLoader.h"
#include "game/treatment/UIEyes.h"

namespace {
constexpr int kBarVariants = 3;
constexpr const char* kAlwaysLayouts[] = {"UIFile/UIMenu.csb", "UIFile/UIPan.csb"};
constexpr const char* kSheets[] = {"ImgRes/Eyes.plist", "ImgRes/Prop.plist"};
constexpr const char* kPictures[] = {"ImgRes/Object/obj_tishi.png"};
}  // namespace

void UIEyes::preloadResources(const std::string& role) {
    using eng::ui::LayoutLoader;
    LayoutLoader::preloadResources("UIFile/UI" + role + ".csb");
    // The bar's variant is drawn when the scene opens; the three share their sheets.
    for (int variant = 0; variant < kBarVariants; ++variant) {
        char bar[160];
        std::snprintf(bar, sizeof bar, "UIFile/UIProp/UIProp_%s_%d.csb", role.c_str(), variant);
        LayoutLoader::preloadResources(bar);
    }
    for (const char* layout : kAlwaysLayouts) LayoutLoader::preloadResources(layout);
    for (const char* sheet : kSheets) eng::SpriteFrameCache::getInstance()->preloadSpriteFramesWithFile(sheet);
    for (const char* picture : kPictures) eng::TextureCache::getInstance()->preloadImage(picture);
}
