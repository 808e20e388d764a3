/*
 * Works out where each kit server lives and decides which requests may leave the game. A reload
 * reads one settings file, lets environment variables override it, cleans each value to an http(s)
 * origin and puts its normalised form in an allow list. The constructor loads once and then
 * installs the request gate, which compares a URL's normalised origin with that list. Origins,
 * list and refused names share one mutex, because the gate may be asked from other threads.
 */
#include "game/kit/KitSettings.h"

#include <cctype>
#include <cstring>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RequestGate.h"
#include "game/services/LaunchOptions.h"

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
// reload() clears every origin and fills them only through these rows, so a server without a row
// would stay unconfigured.
static_assert(std::size(kServers) == KitSettings::kServerCount, "one row per server");

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    // Text of nothing but blanks has no first character to keep; without the check substr(npos)
    // would throw.
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::map<std::string, std::string> readFile() {
    std::map<std::string, std::string> out;
    auto* files = eng::FileUtils::getInstance();
    std::string path = files->getConfigPath() + KitSettings::kFileName;
    // One file is read, never a merge of both: the writable folder counts only when the config
    // folder has no such file.
    if (files->getConfigPath().empty() || !files->isFileExist(path)) path = files->getWritablePath() + KitSettings::kFileName;
    if (!files->isFileExist(path)) return out;
    std::istringstream in(files->getStringFromFile(path));
    for (std::string line; std::getline(in, line);) {
        line = trim(line.substr(0, line.find('#')));
        size_t eq = line.find('=');
        // The first '=' splits, so a value may contain more of them; a name given twice keeps its
        // last value.
        if (eq != std::string::npos) out[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return out;
}

// Only web origins are taken: anything else would let a setting point requests elsewhere.
std::string cleanOrigin(std::string value, const char* name) {
    while (!value.empty() && value.back() == '/') value.pop_back();
    // Empty means not configured and is no error, so nothing is logged.
    if (value.empty()) return value;
    if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
        eng::log("kit server setting '%s' is not an http(s) origin, ignored", name);
        return "";
    }
    return value;
}

float readGap(const std::map<std::string, std::string>& file) {
    const char* env = std::getenv("MIRABEL_INTERSTITIAL_MIN_GAP");
    auto it = file.find("interstitial-min-gap");
    // A variable that is set but empty counts as unset and leaves the choice to the file.
    std::string text = env && *env ? env : it == file.end() ? "" : it->second;
    if (text.empty()) return KitSettings::kDefaultInterstitialMinGap;
    char* end = nullptr;
    // strtof stops at the first character it can't use: "90" ends at the terminator and passes,
    // "90s" ends at the 's' and is refused, and "abc" never moves `end` from the start.
    float gap = std::strtof(text.c_str(), &end);
    // NaN fails the comparison; a day is more than any child plays in one go.
    if (end == text.c_str() || *end || !(gap >= 0.0f && gap <= 86400.0f)) {
        eng::log("interstitial-min-gap '%s' is not a number of seconds from 0 to 86400, using %.0f", text.c_str(),
                 KitSettings::kDefaultInterstitialMinGap);
        return KitSettings::kDefaultInterstitialMinGap;
    }
    return gap;
}
}  // namespace

KitSettings::KitSettings() {
    reload();
    // The settings know the servers: they decide every request, from here on.
    eng::setRequestGate([](const std::string& url) { return KitSettings::getInstance().allowsRequest(url); });
}

KitSettings& KitSettings::getInstance() {
    static KitSettings instance;
    return instance;
}

void KitSettings::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared before reading, so a server removed from the file loses its permission, and the
    // offline return below leaves no origin behind.
    for (auto& o : origins_) o.clear();
    allowed_.clear();
    refusedSaid_.clear();
    std::map<std::string, std::string> file = readFile();
    // Read before the offline return, because the gap between ads applies offline too.
    interstitialMinGap_ = readGap(file);
    if (launchOptions().offline) {
        if (!offlineLogged_) eng::logInfo("offline: the kit and the content update make no request");
        offlineLogged_ = true;
        return;
    }
    // Going back online arms the message again for a later offline reload.
    offlineLogged_ = false;
    auto value = [&file](const char* name, const char* env) {
        if (const char* v = std::getenv(env); v && *v) return std::string(v);
        auto it = file.find(name);
        return it == file.end() ? std::string() : it->second;
    };
    std::string common = value("server", "MIRABEL_KIT_SERVER");
    for (const ServerRow& row : kServers) {
        std::string v = value(row.name, row.env);
        origins_[row.server] = cleanOrigin(v.empty() ? common : v, row.name);
        std::string o = originOf(row.server == AdSettings ? withSettingsPort(origins_[row.server]) : origins_[row.server]);
        if (!o.empty()) allowed_.insert(o);
    }
}

bool KitSettings::allowsRequest(const std::string& url) {
    std::string o = originOf(url);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!o.empty() && !launchOptions().offline && allowed_.count(o)) return true;
    // A URL without a readable origin is remembered by its first 64 characters, which also keeps
    // the log line short.
    std::string key = o.empty() ? url.substr(0, 64) : o;
    if (refusedSaid_.insert(key).second) {
        const char* why = launchOptions().offline ? "offline"
                          : o.empty()             ? "not a plain http(s) address"
                                                  : "not a configured kit server";
        eng::logInfo("request gate: nothing is sent to %s (%s)", key.c_str(), why);
    }
    return false;
}

std::string KitSettings::originOf(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return "";
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return "";
    size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Only host names, IPv4 and bracketed IPv6 with an optional port: a user name ("a@b"), a
    // backslash or an escape could make the client reach a host other than the one read here.
    for (char c : authority)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr(".-:[]", c)) return "";
    std::string host = authority, port;
    size_t close = authority.rfind(']');
    size_t portColon = authority.rfind(':');
    // A colon inside brackets belongs to an IPv6 address. In "[::1]" the last colon lies before
    // ']' and there is no port; in "[::1]:8080" it lies behind.
    if (portColon != std::string::npos && (close == std::string::npos || portColon > close)) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
        // At most five digits reach stoi, which would throw on an empty or overflowing number.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return "";
        int number = std::stoi(port);
        if (number < 1 || number > 65535) return "";
        port = std::to_string(number);
    }
    // A bracket on one side only, as in "[::1", is refused.
    if (host.empty() || (host.front() == '[') != (host.back() == ']')) return "";
    if (port.empty()) port = scheme == "http" ? "80" : "443";
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme + "://" + host + ":" + port;
}

std::string KitSettings::withSettingsPort(const std::string& origin) {
    size_t hostStart = origin.find("://");
    if (origin.empty() || hostStart == std::string::npos) return origin;
    std::string host = origin.substr(hostStart + 3);
    // "[::1]" has colons but ends in a bracket, so it still gets the port.
    bool hasPort = host.find(':') != std::string::npos && host.back() != ']';
    return hasPort ? origin : origin + ":8080";
}

std::string KitSettings::origin(Server server) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The copy is made under the lock, so a reload on another thread can't change it midway.
    return server >= 0 && server < kServerCount ? origins_[server] : "";
}
