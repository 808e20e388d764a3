/*
 * Holds the constant table that describes each arcade game and answers lookups into it. A game
 * index passes through normalise to a row of kGames, from which callers take the factory, target,
 * sheet, scenery and HUD placement. The scenery helpers keep the rows short, and compile-time
 * checks tie the row count and order to the indexes callers use.
 */
#include "game/arcade/miniGameRegistry.h"

#include "engine/base/AssetContract.h"
#include "game/arcade/airjump/miniGameAirJump.h"
#include "game/arcade/dart/miniGameDart.h"
#include "game/arcade/finddiff/miniGameFindDiff.h"
#include "game/arcade/fishing/miniGameFishing.h"
#include "game/arcade/flybird/miniGameFlyBird.h"
#include "game/arcade/hamster/miniGameHamster.h"
#include "game/arcade/jewels/miniGameJewels.h"
#include "game/arcade/krakout/miniGameKrakout.h"

namespace {
// Gives each game a function of the one type the table's factory field accepts. A pointer to
// Game::create would not convert by itself if it returns the derived type, while the returned
// object pointer does.
template <class Game>
miniBaseGame* make() {
    return Game::create();
}

constexpr const char* kDaySky = "MiniGames/mini_bggrd_01.png";
constexpr const char* kDuskSky = "MiniGames/mini_bggrd_02.png";
constexpr const char* kClouds = "MiniGames/mini_bg_clouds.png";
constexpr const char* kStars = "MiniGames/mini_bg_stars_0.png";
ENG_ASSET_FILES(kSceneryFiles, kDaySky, kDuskSky, kClouds, kStars);

// Upright, with the top edge on the play area's top, fully opaque. Fishing passes z 1 to lift the
// piece above those at 0.
constexpr miniSceneryPiece cloudsAtTop(int z = 0) { return {kClouds, false, true, 0, 255, z}; }
constexpr miniSceneryPiece cloudsAtFoot() { return {kClouds, true, false, 0, 255, 0}; }
// The default opacity of 166 out of 255 is about 65 percent; Fishing's 99 is about 39.
constexpr miniSceneryPiece starsAtTop(unsigned char opacity = 166, int z = 0) { return {kStars, false, true, 0, opacity, z}; }
// Fills unused places in the fixed array of three. The null file marks it as empty, and code
// walking the pieces must test for that, as the preloader does.
constexpr miniSceneryPiece kNone = {nullptr, false, false, 0, 0, 0};

using Hud = miniHudPlacement;
constexpr float kSeconds = 60;

// Columns follow miniGameEntry's field order. Being constexpr, the table can be checked by the
// assertions below.
constexpr miniGameEntry kGames[] = {
    {0, "Jewels", "宝石", make<miniGameJewels>, 3900, miniGameJewels::kSheet, kSeconds, kDaySky,
     {cloudsAtTop(), cloudsAtFoot(), starsAtTop()}, Hud::TimerAtFoot, nullptr},
    // The sparkles hang from the tall frame's top whatever the frame's height.
    {1, "Hamster", "打地鼠", make<miniGameHamster>, 900, miniGameHamster::kSheet, kSeconds, kDuskSky,
     {cloudsAtFoot(), {kStars, false, false, 1136, 166, 0}, kNone}, Hud::TimerAtTopScoreCentred, nullptr},
    {2, "FlyBird", "飞鸟", make<miniGameFlyBird>, 300, miniGameFlyBird::kSheet, kSeconds, kDaySky,
     {kNone, kNone, kNone}, Hud::TimerAtTopScoreLeft, nullptr},
    {3, "AirJump", "跳跳", make<miniGameAirJump>, 4500, miniGameAirJump::kSheet, kSeconds, kDaySky,
     {cloudsAtTop(), kNone, kNone}, Hud::TimerAtTopScoreLeft, nullptr},
    {4, "FindDiff", "找不同", make<miniGameFindDiff>, 300, miniGameFindDiff::kSheet, kSeconds, kDaySky,
     {cloudsAtTop(), cloudsAtFoot(), starsAtTop()}, Hud::TimerAtFoot, nullptr},
    {5, "Fishing", "钓鱼", make<miniGameFishing>, 500, miniGameFishing::kSheet, kSeconds, kDaySky,
     {cloudsAtTop(1), starsAtTop(99, 1), kNone}, Hud::TimerAtTopScoreLeft, miniGameFishing::kBubble},
    // Two bands of clouds, both upside down: one under the HUD, one at the foot.
    {6, "Krakout", "打砖块", make<miniGameKrakout>, 900, miniGameKrakout::kSheet, kSeconds, kDuskSky,
     {{kClouds, true, true, 180, 255, 0}, cloudsAtFoot(), starsAtTop()}, Hud::TimerAtTopScoreLeft, nullptr},
    {7, "Dart", "飞镖", make<miniGameDart>, 400, miniGameDart::kSheet, kSeconds, kDuskSky,
     {cloudsAtTop(), cloudsAtFoot(), starsAtTop()}, Hud::TimerAtTopScoreLeft, nullptr},
};
// The array takes its size from its rows, so adding or dropping one without changing kGameCount
// stops the build.
static_assert(sizeof kGames / sizeof kGames[0] == miniGameRegistry::kGameCount);

// entry uses the index as an array position. If rows 2 and 3 changed places, kGames[2].index would
// be 3 and the build would stop here.
constexpr bool indexesInOrder() {
    for (int i = 0; i < miniGameRegistry::kGameCount; ++i)
        if (kGames[i].index != i) return false;
    return true;
}
static_assert(indexesInOrder(), "a row's index is its place in the table");
}  // namespace

namespace miniGameRegistry {
// So 7 stays 7, while 8 and -1 become 0. The bound is written out and not taken from kGameCount: a
// ninth row would open as Jewels until it is raised.
int normalise(int index) { return index >= 1 && index <= 7 ? index : 0; }
// The reference points into the constant table, so it stays valid, and normalising keeps the
// position inside the array.
const miniGameEntry& entry(int index) { return kGames[normalise(index)]; }
int targetScore(int index) { return entry(index).target; }
}  // namespace miniGameRegistry
