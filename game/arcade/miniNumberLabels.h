#pragma once

#include <string>

#include "engine/scene/Label.h"

// The arcade's three fixed-cell number atlases; cells start at '0' and follow the codes.
namespace miniNumberLabels {
inline constexpr const char* kSmall = "MiniGames/miniBMFontNum1.png";      // ';' minus, '<' plus
inline constexpr const char* kScore = "MiniGames/miniBMFontNum2.png";      // digits only
inline constexpr const char* kEffect = "MiniGames/miniBMFontScoreEff.png"; // ':' plus, ';' minus, '<' seconds

// Target and best numbers, the timer, time changes, game-over numbers (22 x 29 cells).
eng::Label* small(const std::string& text);
// The current score (34 x 45 cells).
eng::Label* score(const std::string& text);
// Floating score effects (29 x 39 cells).
eng::Label* effect(const std::string& text);
}  // namespace miniNumberLabels
