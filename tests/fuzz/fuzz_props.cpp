// The tool catalogue (it can arrive with a content update): parse, then read every record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/treatment/EyesData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<T_PropBaseData> records;
    if (!EyesData::parsePropBaseData(text, records)) return 0;
    size_t total = 0;
    for (const auto& r : records) total += r.enName.size() + r.animateName.size() + (r.hasSound() ? 1u : 0u);
    return total == static_cast<size_t>(-1);
}
