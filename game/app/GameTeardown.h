#pragma once

// Drops everything a launch of the game built: screens, dialogs, caches (textures, sheets,
// animations, fonts), the kit, the sound engine, the settings store and the director. What is
// left is what the process had before the first launch, so a later launch in the same process
// starts as a fresh one would. Call it after the Application is gone.
void tearDownGame();
