/*
 * Checks splitting text into fields and turning numbers into text. The formatters return a pointer
 * to a string, so the cases compare what it points to.
 */
#include "game/services/StringFormat.h"

#include <gtest/gtest.h>

using Fields = std::vector<std::string>;

TEST(StringFormat, SplitKeepsEmptyAndLastFields) {
    EXPECT_EQ(StringFormat::getSplistStringList("a||b", "|"), (Fields{"a", "", "b"}));
    // There is one field more than there are separators, so a trailing separator adds an empty
    // field and empty text gives one field, not none.
    EXPECT_EQ(StringFormat::getSplistStringList("a|b|", "|"), (Fields{"a", "b", ""}));
    EXPECT_EQ(StringFormat::getSplistStringList("", "|"), (Fields{""}));
    EXPECT_EQ(StringFormat::getSplistStringList("abc", "|"), (Fields{"abc"}));
}

TEST(StringFormat, CoinsGrouping) {
    struct Case { int value; int group; const char* text; };
    // Groups count from the right and the sign is not a digit: 123456 in twos is 12,34,56 and -5
    // gets no comma.
    for (const Case& c : {Case{1234, 3, "1,234"}, Case{123, 3, "123"}, Case{-1234567, 3, "-1,234,567"},
                          Case{1000, 3, "1,000"}, Case{999, 3, "999"}, Case{0, 3, "0"}, Case{123456, 2, "12,34,56"},
                          Case{-5, 3, "-5"}})
        EXPECT_EQ(*StringFormat::getCoinsFormatToString(c.value, c.group), c.text) << c.value;
}

TEST(StringFormat, CoinsWithUnitAndSuffix) {
    EXPECT_EQ(*StringFormat::getCoinsFormatToString(999u, 1000u, "K"), "999");
    // The division drops the rest, so 1999 gives 1K and not 2K. Below one unit the number stands
    // without a suffix.
    EXPECT_EQ(*StringFormat::getCoinsFormatToString(1999u, 1000u, "K"), "1K");
}

TEST(StringFormat, ValuesAndReverse) {
    EXPECT_EQ(*StringFormat::getValueFormatToString(42), "42");
    EXPECT_EQ(*StringFormat::getValueFormatToString(1.5f), "1.500000");
    EXPECT_EQ(*StringFormat::getValueFormatToString(true), "1");
    EXPECT_EQ(*StringFormat::getValueFormatToString("hi"), "hi");
    EXPECT_EQ(*StringFormat::getReverseString("abc"), "cba");
}
