/*
 * Requests decoding of arcade pictures through two entry points. One builds the chooser's file
 * names and hands them to the texture cache; the other looks a game index up in a small table and
 * calls that game's own preload function. An index with no row does nothing.
 */
#include "game/arcade/miniGamePreload.h"

#include <cstdio>
#include <string>

#include "engine/scene/TextureCache.h"
#include "game/arcade/jewels/miniGameJewels.h"
#include "game/arcade/krakout/miniGameKrakout.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameSelector.h"

namespace {
struct GamePreload {
    int index;
    void (*preload)();
};

// A game that loads pictures at its start adds its row here.
constexpr GamePreload kGames[] = {
    {0, &miniGameJewels::preloadResources},
    {6, &miniGameKrakout::preloadResources},
};

std::string numbered(const char* pattern, int n, const char* suffix) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, n);
    return text + std::string(suffix);
}
}  // namespace

void miniGamePreload::chooser(bool chinese) {
    auto* textures = eng::TextureCache::getInstance();
    for (const char* file : {miniGameSelector::kPanel, "MiniGames/mini_btn_close.png", "MiniGames/mini_btn_close_on.png"})
        textures->preloadImage(file);
    // Picture names count from 1 while game indexes count from 0, so n = 1 is the button of game
    // 0.
    for (int n = 1; n <= miniGameRegistry::kGameCount; ++n) {
        textures->preloadImage(numbered("MiniGames/mini_ss_btn_%d", n, ".png"));
        textures->preloadImage(numbered("MiniGames/mini_ss_btn_%d_title", n, chinese ? "_cn.png" : ".png"));
    }
}

void miniGamePreload::game(int index) {
    // Normalising first keeps this in step with openMiniGame: index 12 becomes 0 and preloads row
    // 0.
    index = miniGameRegistry::normalise(index);
    for (const GamePreload& entry : kGames)
        if (entry.index == index) entry.preload();
}
