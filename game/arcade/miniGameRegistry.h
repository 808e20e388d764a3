#pragma once

class miniBaseGame;

// The arcade's eight games, by game index: chooser button order, picker icon order,
// best-score key and target table. A game is added by filling its row's factory.
struct miniGameEntry {
    int index;
    const char* caption;
    const char* captionCn;
    miniBaseGame* (*factory)();
    int target;
};

namespace miniGameRegistry {
inline constexpr int kGameCount = 8;
// Any index outside 1..7 is Jewels, as the arcade has always treated it.
int normalise(int index);
const miniGameEntry& entry(int index);
int targetScore(int index);
}  // namespace miniGameRegistry
