#pragma once

// Decoding the arcade's pictures ahead of time, so opening the chooser or a game finds them
// in the texture cache. Every call returns at once; see docs/preloading.md.
namespace miniGamePreload {
// The chooser's panel, buttons and captions in the given language.
void chooser(bool chinese);
// One game's sheet and pictures; a game without an entry loads as it opens.
void game(int index);
}  // namespace miniGamePreload
