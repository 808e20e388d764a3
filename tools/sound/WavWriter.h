#pragma once

#include <string>
#include <vector>

namespace tools {

// Writes mono 16-bit PCM RIFF/WAVE.
void writeWav(const std::string& path, const std::vector<float>& samples, int rate);

}  // namespace tools
