/*
 * Holds the table of games and answers lookups by index. Lookups pass through normalise, so a bad
 * index lands on row 0 instead of reading past the table, and two static asserts stop the build
 * when the row count or order drifts.
 */
#include "game/arcade/miniGameRegistry.h"

#include "game/arcade/airjump/miniGameAirJump.h"
#include "game/arcade/dart/miniGameDart.h"
#include "game/arcade/finddiff/miniGameFindDiff.h"
#include "game/arcade/fishing/miniGameFishing.h"
#include "game/arcade/flybird/miniGameFlyBird.h"
#include "game/arcade/hamster/miniGameHamster.h"
#include "game/arcade/jewels/miniGameJewels.h"
#include "game/arcade/krakout/miniGameKrakout.h"

namespace {
// Gives each game's create the same signature, returning the base pointer, so the rows can share
// one factory type.
template <class Game>
miniBaseGame* make() {
    return Game::create();
}

constexpr miniGameEntry kGames[] = {
    {0, "Jewels", "宝石", make<miniGameJewels>, 3900},
    {1, "Hamster", "打地鼠", make<miniGameHamster>, 900},
    {2, "FlyBird", "飞鸟", make<miniGameFlyBird>, 300},
    {3, "AirJump", "跳跳", make<miniGameAirJump>, 4500},
    {4, "FindDiff", "找不同", make<miniGameFindDiff>, 300},
    {5, "Fishing", "钓鱼", make<miniGameFishing>, 500},
    {6, "Krakout", "打砖块", make<miniGameKrakout>, 900},
    {7, "Dart", "飞镖", make<miniGameDart>, 400},
};
static_assert(sizeof kGames / sizeof kGames[0] == miniGameRegistry::kGameCount);

constexpr bool indexesInOrder() {
    for (int i = 0; i < miniGameRegistry::kGameCount; ++i)
        if (kGames[i].index != i) return false;
    return true;
}
static_assert(indexesInOrder(), "a row's index is its place in the table");
}  // namespace

namespace miniGameRegistry {
// 0 needs no test of its own, since it falls to the same result as -1 or 8. The 7 is written out,
// so a ninth row needs it raised together with kGameCount.
int normalise(int index) { return index >= 1 && index <= 7 ? index : 0; }
const miniGameEntry& entry(int index) { return kGames[normalise(index)]; }
int targetScore(int index) { return entry(index).target; }
}  // namespace miniGameRegistry
