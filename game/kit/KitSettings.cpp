#include "game/kit/KitSettings.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/app/LaunchOptions.h"

namespace {
struct ServerRow {
    KitSettings::Server server;
    const char* name;
    const char* env;
};
constexpr ServerRow kServers[] = {
    {KitSettings::AdSettings, "ad-settings", "MIRABEL_KIT_AD_SETTINGS"},
    {KitSettings::HouseAds, "house-ads", "MIRABEL_KIT_HOUSE_ADS"},
    {KitSettings::Feed, "feed", "MIRABEL_KIT_FEED"},
    {KitSettings::Update, "update", "MIRABEL_KIT_UPDATE"},
    {KitSettings::Tracking, "tracking", "MIRABEL_KIT_TRACKING"},
};
static_assert(std::size(kServers) == KitSettings::kServerCount, "one row per server");

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::map<std::string, std::string> readFile() {
    std::map<std::string, std::string> out;
    auto* files = eng::FileUtils::getInstance();
    std::string path = files->getConfigPath() + KitSettings::kFileName;
    if (files->getConfigPath().empty() || !files->isFileExist(path)) path = files->getWritablePath() + KitSettings::kFileName;
    if (!files->isFileExist(path)) return out;
    std::istringstream in(files->getStringFromFile(path));
    for (std::string line; std::getline(in, line);) {
        line = trim(line.substr(0, line.find('#')));
        size_t eq = line.find('=');
        if (eq != std::string::npos) out[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return out;
}

// Only web origins are taken: anything else would let a setting point requests elsewhere.
std::string cleanOrigin(std::string value, const char* name) {
    while (!value.empty() && value.back() == '/') value.pop_back();
    if (value.empty()) return value;
    if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
        eng::log("kit server setting '%s' is not an http(s) origin, ignored", name);
        return "";
    }
    return value;
}
}  // namespace

KitSettings& KitSettings::getInstance() {
    static KitSettings instance;
    return instance;
}

void KitSettings::reload() {
    for (auto& o : origins_) o.clear();
    if (launchOptions().offline) {
        if (!offlineLogged_) eng::logInfo("offline: the kit and the content update make no request");
        offlineLogged_ = true;
        return;
    }
    offlineLogged_ = false;
    std::map<std::string, std::string> file = readFile();
    auto value = [&file](const char* name, const char* env) {
        if (const char* v = std::getenv(env); v && *v) return std::string(v);
        auto it = file.find(name);
        return it == file.end() ? std::string() : it->second;
    };
    std::string common = value("server", "MIRABEL_KIT_SERVER");
    for (const ServerRow& row : kServers) {
        std::string v = value(row.name, row.env);
        origins_[row.server] = cleanOrigin(v.empty() ? common : v, row.name);
    }
}

std::string KitSettings::origin(Server server) const {
    return server >= 0 && server < kServerCount ? origins_[server] : "";
}
