/*
 * Finds a shell picture by name and decodes it; an unresolved path and a failed decode end in the
 * same log line, and the image is returned either way.
 */
#include "game/host/ShellArt.h"

#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace ShellArt {
namespace {
ENG_ASSET_FILES(kShellFiles, kBackdropFile, kIconFile);
}

eng::Image load(const char* name) {
    eng::Image image;
    std::string full = eng::FileUtils::getInstance()->fullPathForFilename(name);
    if (full.empty() || !image.initWithFile(full)) eng::log("can't find file(%s)", name);
    return image;
}

}  // namespace ShellArt
