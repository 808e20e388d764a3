// Language tables (JSON rows of key and text): load both tables and look keys up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "game/services/LocaLanguage.h"
#include "FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::setLogQuiet(true), true);
    (void)quiet;
    std::string path = fuzz::writeScratch("table.json", data, size);
    LocaLanguage* lang = LocaLanguage::getInstance();
    lang->LoadLocalanguage(path);
    lang->LoadLocaText(path);
    std::string key(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    (void)lang->getLocaText(key);
    (void)lang->getLocaLanguage(key);
    LocaLanguage::reset();
    return 0;
}
