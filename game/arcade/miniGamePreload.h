#pragma once

// Decoding the arcade's pictures ahead of time, so opening the chooser or a game finds them
// in the texture cache. Every call returns at once; see docs/preloading.md.
namespace miniGamePreload {
// The chooser's panel, buttons and captions in the given language.
void chooser(bool chinese);
// Every game's pictures, from the registry's rows: the chooser and the slot picker ask as
// they appear, so whichever game comes next only uploads what was decoded meanwhile.
void games();
// Drops every game's pictures from the texture cache as the arcade closes: the screens after
// it would otherwise carry the eight sheets (about 20 MB) until their second switch.
void releaseGames();
// Nothing asked for is still decoding.
bool picturesReady();
}  // namespace miniGamePreload
