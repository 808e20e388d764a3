#pragma once

// The play-through's gold grinds (a `repeat` of 50 rounds or more: FindDiff won again and
// again until a lock can be bought) cut to a few rounds, so that a run with every frame drawn
// takes minutes rather than hours. The last round kept starts with the purse set to the gold
// the script expects after the grind, so every lock is bought as in the whole script; that
// round's win pays a few gems on top, so from the first grind on the lines that check the
// purse to the gem are left out. Every other line is kept as it is.

#include <string>
#include <vector>

namespace playthrough {

struct CutScript {
    std::string text;
    // The line of the original script each line of `text` came from (index 0: line 1).
    std::vector<int> originalLine;
    int grindsCut = 0;
};

// rounds 0 keeps the grinds whole.
CutScript cutGrinds(const std::string& script, int rounds);

}  // namespace playthrough
