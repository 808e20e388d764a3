#pragma once

#include "engine/base/Types.h"
#include "engine/media/Image.h"

// The desktop shell's own pictures: the window icon and the calm pattern shown around the
// game's frame when the window is wider or taller than a phone.
namespace ShellArt {

constexpr const char* kBackdropFile = "Shell/backdrop.png";
constexpr const char* kIconFile = "Shell/icon.png";
// Dusky violet under the pattern, and the pattern darkened so the game stays in front.
constexpr eng::Color4B kBackdropBase{38, 34, 72, 255};
constexpr eng::Color4B kBackdropTint{120, 112, 170, 255};

// The picture from the resource tree; empty after a log line when it is missing.
eng::Image load(const char* name);

}  // namespace ShellArt
