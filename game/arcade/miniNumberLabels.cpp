/*
 * Creates number labels from three picture atlases through one shared helper that fixes the first
 * character at '0'.
 */
#include "game/arcade/miniNumberLabels.h"

#include "engine/base/AssetContract.h"

namespace {
ENG_ASSET_FILES(kAtlasFiles, miniNumberLabels::kSmall, miniNumberLabels::kScore, miniNumberLabels::kEffect);

// A character's cell is its code minus that of '0': '7' uses cell 7, ':' cell 10 and ';' cell 11.
// Text should keep to characters the atlas has cells for.
eng::Label* make(const char* atlas, int width, int height, const std::string& text) {
    eng::Label* label = eng::Label::createWithCharMap(atlas, width, height, '0');
    label->setString(text);
    return label;
}
}  // namespace

namespace miniNumberLabels {
// The cell sizes belong to the pictures, so replacing an atlas means changing its numbers here.
eng::Label* small(const std::string& text) { return make(kSmall, 22, 29, text); }
eng::Label* score(const std::string& text) { return make(kScore, 34, 45, text); }
eng::Label* effect(const std::string& text) { return make(kEffect, 29, 39, text); }
}  // namespace miniNumberLabels
