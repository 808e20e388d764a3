#pragma once

#include "game/arcade/miniBaseGame.h"

// The HUD arrangement most games use: timer bar across the top, target and best below it,
// the score under them at scoreX (anchored by scoreAnchorX), the close button on the right.
namespace miniHudLayout {
void placeAtTop(miniBaseGame* game, float scoreAnchorX, float scoreX);
}
