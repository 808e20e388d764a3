/*
 * Loads two key-to-text tables for the device's language and answers lookups from them.
 * initLanguage() picks the language and fills both through loadTable(); before that the tables are
 * empty, so a lookup gives back its key.
 */
#include "game/services/LocaLanguage.h"

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "game/services/SingleInstance.h"

namespace {
std::string lookup(const std::map<std::string, std::string>& table, const std::string& key) {
    auto it = table.find(key);
    return it == table.end() ? key : it->second;
}
}  // namespace

LocaLanguage* LocaLanguage::getInstance() {
    return SingleInstance<LocaLanguage>::get([] { return new LocaLanguage(); });
}

void LocaLanguage::reset() { SingleInstance<LocaLanguage>::reset(); }

void LocaLanguage::initLanguage() {
    // Every device language other than Chinese falls back to English, giving for example
    // "Config/Language_English_L.json".
    languageName_ = eng::Device::getCurrentLanguage() == eng::LanguageType::CHINESE ? "Chinese" : "English";
    LoadLocalanguage("Config/Language_" + languageName_ + "_L.json");
    LoadLocaText("Config/Language_" + languageName_ + "_T.json");
}

std::string LocaLanguage::getLocaLanguage(const std::string& key) const { return lookup(languageTable_, key); }

std::string LocaLanguage::getLocaText(const std::string& key) const { return lookup(textTable_, key); }

bool LocaLanguage::LoadLocalanguage(const std::string& path) { return loadTable(path, languageTable_, false); }

bool LocaLanguage::LoadLocaText(const std::string& path) { return loadTable(path, textTable_, true); }

bool LocaLanguage::loadTable(const std::string& path, std::map<std::string, std::string>& table, bool logErrors) {
    auto* files = eng::FileUtils::getInstance();
    // Without its table the game shows raw keys: the file is named once, at load.
    if (!files->isFileExist(path)) {
        eng::log("can't find file(%s)", path.c_str());
        return false;
    }
    std::string text = files->getStringFromFile(path);
    rapidjson::Document doc;
    // The iterative parser keeps nesting off the call stack, so a deeply nested file can't
    // overflow it.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        if (logErrors) eng::log("get json data err! (%s)", path.c_str());
        else eng::log("%s is not a language table", path.c_str());
        return false;
    }
    // Cleared only once the file has proved to be an array, so a failed load leaves the earlier
    // table in place.
    table.clear();
    // Row 0 is the header row.
    for (rapidjson::SizeType i = 1; i < doc.Size(); ++i) {
        const auto& row = doc[i];
        // A malformed row is skipped without failing the load, and columns after the second are
        // ignored.
        if (!row.IsArray() || row.Size() < 2 || !row[0].IsString() || !row[1].IsString()) continue;
        // emplace doesn't overwrite, so the first row wins when a key appears twice.
        table.emplace(row[0].GetString(), row[1].GetString());
    }
    return true;
}
