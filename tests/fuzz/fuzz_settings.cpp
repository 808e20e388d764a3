// The settings store file: decode, and what decodes must survive encode and decode unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/SettingsFormat.h"
#include "FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    auto values = eng::settings::decode(text, reason);
    if (!values) {
        fuzz::check(!reason.empty());
        return 0;
    }
    auto again = eng::settings::decode(eng::settings::encode(*values), reason);
    fuzz::check(again && *again == *values);
    return 0;
}
