#pragma once

// The play-through's gold grinds (a `repeat` of 50 rounds or more: FindDiff won again and
// again until a lock can be bought) cut to a few rounds, so that a run with every frame drawn
// takes minutes rather than hours. The last round kept sets the purse to the gold the script
// expects after the grind, just before the panel closes, so every later line plays as in the
// whole script. Every other line is kept as it is.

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
