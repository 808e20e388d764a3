#pragma once

#include <vector>

#include "sound/Recipe.h"

namespace tools {

// Renders a score to mono samples in [-peak, peak] (normalised to the score's peak).
std::vector<float> renderScore(const Score& score);

}  // namespace tools
