#pragma once

#include <array>
#include <string>

// What tells the four make-up pickers apart; everything else they share.
struct MakeupPickerRow {
    const char* className;
    const char* layoutFile;
    const char* lockKeyPattern;  // printf pattern with the item number
    const char* titleKey;        // text-table key of the title
    const char* itemFramePattern;  // printf pattern of the item picture frame
    const char* itemSheet;         // the sheet holding the item pictures
    const char* clickSound;
    const char* unlockSound;
    const char* trackingEvent;
};

enum MakeupPickerKind { PICKER_YANJING = 0, PICKER_MEITONG, PICKER_YANYING, PICKER_JIAJIEMAO, PICKER_COUNT };

class MakeupPickerTable {
public:
    static constexpr int kItems = 10;
    static constexpr int kPrice = 200;
    static const MakeupPickerRow& row(int kind);
    static const std::array<MakeupPickerRow, PICKER_COUNT>& rows();
    static std::string lockKey(int kind, int item);
    // The picture frame of item 1..kItems; "" for any other item, which no sprite finds.
    static std::string itemFrame(int kind, int item);
};
