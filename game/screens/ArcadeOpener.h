#pragma once

#include <functional>

// Opens the arcade's game chooser from a menu screen (the title and the patient selection
// open it the same way): click cue, language, sound from the music switch, the gem as the
// prize icon, scale 1. The callback hears 1 when a game's target was reached and -1 when the
// arcade closes.
void openArcadeFromMenu(std::function<void(int)> callback);
// Starts decoding the chooser's pictures: a menu screen that offers the arcade calls it as it opens.
void preloadArcadeFromMenu();
