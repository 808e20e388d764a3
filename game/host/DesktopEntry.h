#pragma once

// The game's id on the Linux desktop: the name of its launcher entry and icon
// (dist/linux/<id>.desktop, cmake/Install.cmake) and the class of its window, so that the
// desktop matches the running window to its entry (StartupWMClass). A test keeps them equal.
inline constexpr const char* kDesktopId = "com.zeno.games.mirabel";
