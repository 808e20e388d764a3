// Every file the kit reads from the network or the writable folder: the first byte picks
// the reader, the rest is the file. Nothing here reaches the network: answers are parsed by
// the readers that fetch nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <rapidjson/document.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Json.h"
#include "game/kit/KitSettings.h"
#include "game/kit/UIPromote.h"
#include "game/kit/ZenoAdsControl.h"
#include "game/kit/ZenoBaseManagement.h"
#include "game/kit/ZenoRecommendControl.h"
#include "game/kit/ZenoUserDefault.h"

namespace {
// Ends in a slash, because the readers' file names are appended to it directly.
std::string gDir;

void writeFile(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // reader opens it.
    std::ofstream(gDir + name, std::ios::binary | std::ios::trunc) << text;
}

// The file is written before the reset so that the next instance starts from it. The second reset
// keeps the key set here from reaching the next input through memory.
void store(const std::string& text) {
    writeFile("ZenoUserData.xml", text);
    ZenoUserDefault::reset();
    auto* s = ZenoUserDefault::getInstance();
    (void)s->getIntegerForKey("USER_TRACKING_KEY", 0);
    (void)s->getStringForKey("USER_TRACKING_TIME", "");
    s->setStringForKey("k", text.substr(0, 16));
    ZenoUserDefault::reset();
}

void adSettings(const std::string& text) {
    auto* ads = new ZenoAdsControl();
    // The length is passed along because the input may hold zero bytes, where a plain C string
    // would end early.
    int length = static_cast<int>(text.size());
    if (ads->parseAdsConfig(text.c_str(), length)) {
        (void)ads->getRandomProb();
        for (auto& t : ads->getAdTypes()) (void)ads->getTagSizeBySizeType(t, kZenoAdsBanner);
    }
    ads->release();
}

// Here only a C string is passed, so the text ends at its first zero byte. The image format is
// looked up only for an entry that was read successfully.
void houseAd(const std::string& text) {
    std::string click, image;
    if (ZenoAdsControl::readZenoAdInfo(text.c_str(), click, image)) (void)ZenoAdsControl::getImageFileFormat(image);
}

void adCache(const std::string& text) {
    writeFile(ZenoAdsControl::kCacheFile, text);
    auto* ads = new ZenoAdsControl();
    // Loading comes first, so the storage check works on entries taken from the fuzzed file.
    ads->loadLocalAdInfos();
    ads->checkLocalStorageFiles();
    ads->release();
}

void recomIndex(const std::string& text) {
    writeFile(ZenoRecommendControl::kIndexFile, text);
    auto* rc = new ZenoRecommendControl();
    rc->loadLocalRecomInfos();
    rc->checkRecomLocalStorageFiles();
    rc->release();
}

void feed(const std::string& text) {
    auto* rc = new ZenoRecommendControl();
    rc->mergeFeed(text.c_str());
    // The second merge meets the entries left by the first, which exercises the handling of
    // duplicates.
    rc->mergeFeed(text.c_str());
    rc->checkRecomLocalStorageFiles();
    rc->release();
}

void promoteList(const std::string& text) {
    rapidjson::Document doc;
    if (!eng::json::parse(text, doc) || !doc.IsArray()) return;
    for (auto& e : doc.GetArray()) {
        if (!e.IsObject()) continue;
        // The order of these tests matters: rapidjson asserts when a missing member is indexed or
        // GetString is called on something that is not a string.
        if (!e.HasMember("Icon") || !e["Icon"].IsString()) continue;
        std::vector<uint8_t> bytes;
        std::string why;
        UIPromote::decodeIcon(e["Icon"].GetString(), bytes, why);
    }
}

void appConfig(const std::string& text) {
    // An output stream does not create missing folders, so without this the file would not be
    // written.
    std::filesystem::create_directories(gDir + "ZenoBase");
    writeFile("ZenoBase/AppConfig.xml", text);
    ZenoBaseManagement::getInstance()->parseGameConfig();
}

void serverSettings(const std::string& text) {
    writeFile(KitSettings::kFileName, text);
    KitSettings::getInstance().reload();
}

using Reader = void (*)(const std::string&);
// The position in this list is the selector: with nine readers, a first byte of 10 gives 10 % 9 =
// 1, adSettings. Inserting, removing or reordering entries changes which reader a saved input
// reaches.
constexpr Reader kReaders[] = {store, adSettings, houseAd, adCache, recomIndex, feed, promoteList, appConfig, serverSettings};
}  // namespace

// libFuzzer calls this once before the first input, so the folder and paths are ready for each
// reader. The process id gives parallel workers separate folders.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gDir = (std::filesystem::temp_directory_path() / ("mirabel-fuzz-kit-" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(gDir);
    // Runs on a normal exit only; after an abort the folder stays behind. The error code overload
    // keeps a failed removal from throwing during exit.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(gDir, ec);
    });
    eng::FileUtils::getInstance()->setWritablePath(gDir);
    eng::FileUtils::getInstance()->addSearchPath(gDir, true);
    // The settings file may name servers; the fuzzer never sends to them, and offline the
    // kit would not either.
    unsetenv("MIRABEL_KIT_SERVER");
    eng::setLogQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no selector byte. A single byte is enough: its reader then gets an empty
    // text.
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    kReaders[data[0] % std::size(kReaders)](text);
    // What a frame's end would do: records made with create() are released here.
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
