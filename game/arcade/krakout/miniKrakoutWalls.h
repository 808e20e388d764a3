/*
 * Holds the wall layouts as text and checks them at compile time, so cell can turn a character
 * into a brick type without checks of its own.
 */
#pragma once

#include <cstdint>

// The four brick walls: 16 rows (row 0 at the top) of 12 columns; '0' is no brick, '1'..'7'
// the brick type (7 iron).
namespace miniKrakoutWalls {
inline constexpr int kLayouts = 4;
inline constexpr int kRows = 16;
inline constexpr int kCols = 12;

inline constexpr const char* kWalls[kLayouts][kRows] = {
    {"222222222222", "222222222222", "111111111111", "100666666001", "100677776001", "100666666001",
     "100000000001", "100000000001", "100000000001", "100444444001", "300555555003", "300000000003",
     "300000000003", "300000000003", "300000000003", "300000000003"},
    {"222222222222", "222222222222", "111111111111", "111111111111", "333333333333", "333333333333",
     "444444444444", "444444444444", "555555555555", "555555555555", "666666666666", "000000000000",
     "000000000000", "000000000000", "002200002200", "011000000110"},
    {"222222222222", "222222222222", "611111111116", "600666666006", "600677776006", "600666666006",
     "600000000006", "600000000006", "600000000006", "600444444006", "300777777003", "300000000003",
     "300000000003", "300000000003", "300000000003", "300000000003"},
    {"222222222222", "221111111112", "111117711111", "100666666001", "100677776001", "100666666001",
     "100000000001", "100777777001", "100000000001", "100444444001", "300555555003", "300000000003",
     "300000000003", "300000000003", "300000000003", "300000000003"},
};

constexpr bool wellFormed() {
    for (const auto& layout : kWalls)
        for (const char* row : layout) {
            // Counts the row's characters up to its end. A layout with too few rows also stops the
            // build, since its missing rows are null pointers that cannot be read in a constant
            // expression.
            int n = 0;
            for (; row[n]; ++n)
                if (row[n] < '0' || row[n] > '7') return false;
            if (n != kCols) return false;
        }
    return true;
}
static_assert(wellFormed(), "every wall row holds twelve cells of 0..7");

// The indices are not checked: layout must be 0..3, row 0..15 and col 0..11. For example, cell(0,
// 4, 5) reads '7' from "100677776001" and returns 7, an iron brick.
inline int16_t cell(int layout, int row, int col) { return static_cast<int16_t>(kWalls[layout][row][col] - '0'); }
}  // namespace miniKrakoutWalls
