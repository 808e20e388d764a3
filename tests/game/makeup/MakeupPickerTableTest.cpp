/*
 * Checks how a picker kind and an item number become a sprite frame name. Numbers outside the
 * range, such as 0, -1 and kItems + 1, give an empty string instead of a made-up name.
 */
#include <gtest/gtest.h>

#include "game/makeup/MakeupPickerTable.h"

TEST(MakeupPickerTable, ItemFramesAreNumberedOneToTenAndNothingElse) {
    struct Case { int kind; int item; const char* frame; };
    const Case cases[] = {
        {PICKER_YANJING, 1, "dj_yanjing_1.png"},   {PICKER_MEITONG, 10, "dj_yingxing_10.png"},
        {PICKER_YANYING, 3, "xz_yy_3.png"},        {PICKER_JIAJIEMAO, 7, "dj_jiajiemao_7.png"},
        {PICKER_YANJING, 0, ""},                   {PICKER_YANYING, -1, ""},
        {PICKER_MEITONG, MakeupPickerTable::kItems + 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeupPickerTable::itemFrame(c.kind, c.item), c.frame) << c.kind << " " << c.item;
}
