/*
 * Builds a whole WAV file in memory, header first and samples after it, and passes the bytes to
 * writeBinaryFile in one call. The sample count fixes both size fields beforehand, so nothing is
 * patched later.
 */
#include "sound/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/TextFile.h"

namespace tools {

namespace {
// Lowest byte first, as RIFF needs, whatever the host's order: 0x1234 in 2 bytes becomes 0x34,
// 0x12.
void put(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
void tag(std::vector<unsigned char>& out, const char* four) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(four[i]));
}
}  // namespace

void writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
    std::vector<unsigned char> out;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    tag(out, "RIFF");
    put(out, 36 + dataBytes, 4);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put(out, 16, 4);
    put(out, 1, 2);              // PCM
    put(out, 1, 2);              // mono
    put(out, uint32_t(rate), 4);
    put(out, uint32_t(rate * 2), 4);
    put(out, 2, 2);
    put(out, 16, 2);
    tag(out, "data");
    put(out, dataBytes, 4);
    for (float s : samples) {
        // Without the clamp a sample above 1 could wrap to a negative int16_t.
        long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put(out, uint32_t(int16_t(value)) & 0xffffu, 2);
    }
    writeBinaryFile(path, out);
}

}  // namespace tools
