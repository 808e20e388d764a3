#pragma once

namespace eng {

// A window on the desktop, in screen coordinates.
struct WindowBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowBox&) const = default;
};

// Where a window of the size asked for opens: shrunk, keeping its shape, to a share of the
// display's usable area (the rest is left for the title bar and borders the window manager
// adds), and centred in that area. An empty area (no display known) leaves the size alone
// and the position to the window manager (x and y are -1).
WindowBox placeWindow(int width, int height, const WindowBox& usable);

}  // namespace eng
