/*
 * Holds the constant table that gives each picker its layout, key patterns, sheet and sounds, and
 * builds lock keys and frame names from it. The asset declarations name the nodes, frames and
 * sounds the pickers rely on, so a change to a row or layout has to be matched there.
 */
#include "game/makeup/MakeupPickerTable.h"

#include <cstdio>

#include "engine/base/AssetContract.h"

namespace {
constexpr const char* kClick = "Sound/btn_click.wav";
constexpr const char* kUnlock = "Sound/Sound_effect1.wav";
constexpr const char* kMakeupSheet = "ImgRes/Makeup.plist";
constexpr const char* kEyesSheet = "ImgRes/Eyes.plist";

// Rows stand in the order of MakeupPickerKind, because row() uses the kind as index.
constexpr std::array<MakeupPickerRow, PICKER_COUNT> kRows{{
    {"UISelYanJing", "UIFile/UISelYanJing.csb", "YanJingLock%d", "PickGlasses", "dj_yanjing_%d.png", kMakeupSheet, kClick, kUnlock, "YanJing"},
    {"UISelMeiTong", "UIFile/UISelMeiTong.csb", "MeiTongLock%d", "PickLenses", "dj_yingxing_%d.png", kMakeupSheet, kClick, kUnlock, "YanJing"},
    {"UISelYanYing", "UIFile/UISelYanYing.csb", "YanYingLock%d", "PickShadow", "xz_yy_%d.png", kEyesSheet, kClick, kUnlock, "YanJing"},
    {"UISelJiaJieMao", "UIFile/UISelJiaJieMao.csb", "JiaJieMaoLock%d", "PickLashes", "dj_jiajiemao_%d.png", kMakeupSheet, kClick, kUnlock, "YanJing"},
}};
// Each use declares two lists: the fixed nodes, and ListItem_1 to ListItem_10 under the id with
// "Items" appended. The 10 has to agree with kItems.
#define PICKER_NODES(id, layout)                                                                                   \
    ENG_ASSET_NODES(id, layout, "Sprite_Kuang", "Button_Close", "Text_Title", "Lock"); \
    ENG_ASSET_NODE_RANGE(id##Items, layout, "ListItem_%d", 1, 10)
PICKER_NODES(kYanJingNodes, "UIFile/UISelYanJing.csb");
PICKER_NODES(kMeiTongNodes, "UIFile/UISelMeiTong.csb");
PICKER_NODES(kYanYingNodes, "UIFile/UISelYanYing.csb");
PICKER_NODES(kJiaJieMaoNodes, "UIFile/UISelJiaJieMao.csb");
#undef PICKER_NODES
#define PICKER_ITEMS(id, kind) \
    ENG_ASSET_FRAME_RANGE(id, kRows[kind].itemSheet, kRows[kind].itemFramePattern, 1, MakeupPickerTable::kItems)
PICKER_ITEMS(kYanJingItemFrames, PICKER_YANJING);
PICKER_ITEMS(kMeiTongItemFrames, PICKER_MEITONG);
PICKER_ITEMS(kYanYingItemFrames, PICKER_YANYING);
PICKER_ITEMS(kJiaJieMaoItemFrames, PICKER_JIAJIEMAO);
#undef PICKER_ITEMS
ENG_ASSET_FILES(kPickerSounds, kClick, kUnlock);
}  // namespace

const std::array<MakeupPickerRow, PICKER_COUNT>& MakeupPickerTable::rows() { return kRows; }

const MakeupPickerRow& MakeupPickerTable::row(int kind) {
    // An unknown kind, such as -1 or 4, falls back to the first row instead of reading outside the
    // array.
    return kRows[kind >= 0 && kind < PICKER_COUNT ? kind : 0];
}

// Kind 1 with item 3 gives "MeiTongLock3". The item is not range-checked here, unlike in
// itemFrame().
std::string MakeupPickerTable::lockKey(int kind, int item) {
    char key[64];
    std::snprintf(key, sizeof key, row(kind).lockKeyPattern, item);
    return key;
}

std::string MakeupPickerTable::itemFrame(int kind, int item) {
    if (item < 1 || item > kItems) return {};
    char frame[64];
    std::snprintf(frame, sizeof frame, row(kind).itemFramePattern, item);
    return frame;
}
