/*
 * Places a game's HUD from its play area size. Heights are measured down from the top edge, so the
 * arrangement follows the window's height. The game must have created these labels and buttons
 * first, as their pointers are used directly.
 */
#include "game/arcade/miniHudLayout.h"

#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/arcade/miniTimerBar.h"

namespace miniHudLayout {
void placeAtTop(miniBaseGame* game, float scoreAnchorX, float scoreX) {
    eng::Size area = game->getPlayAreaSize();
    float W = area.width, H = area.height;
    game->getTimerBar()->setPosition(55, H - 30);
    game->getTargetCaption()->setPosition(20, H - 80);
    game->getHighestCaption()->setPosition((W - 30) / 2, H - 80);
    // Anchor height 1 hangs the score from its top edge, so taller digits grow downwards.
    game->getScoreLabel()->setAnchorPoint({scoreAnchorX, 1});
    game->getScoreLabel()->setPosition(scoreX, H - 120);
    game->getCloseButton()->setPosition(W - 60, H - 120);
}
}  // namespace miniHudLayout
