#pragma once

// Decoding the arcade's pictures ahead of time, so opening the chooser or a game finds them
// in the texture cache. Every call returns at once; see docs/preloading.md.
namespace miniGamePreload {
// The chooser's panel, buttons and captions in the given language.
void chooser(bool chinese);
// One game's pictures, from its registry row: the chooser asks on the game's button, so the
// game only uploads what was decoded during the button's squash. (All eight as the chooser
// appears would add about 20 MB to the arcade's peak.)
void game(int index);
// Drops every game's pictures from the texture cache as the arcade closes: the screens after
// it would otherwise carry the eight sheets (about 20 MB) until their second switch.
void releaseGames();
// Nothing asked for is still decoding.
bool picturesReady();
}  // namespace miniGamePreload
