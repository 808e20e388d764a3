#pragma once

#include <mutex>
#include <set>
#include <string>

// Where the kit's servers are: deployment settings, never built in. Each is an origin
// ("http://host[:port]") read from the environment or from "kit-servers.conf" in the
// user's config folder (FileUtils::getConfigPath()) if it has one, else in the writable
// folder (lines "name = origin", '#' starts a comment; the environment wins).
// An unset server means no request to it at all; offline runs have none.
//
//   name          environment variable         serves
//   server        MIRABEL_KIT_SERVER           every one of the below that is not set itself
//   ad-settings   MIRABEL_KIT_AD_SETTINGS      the ad settings file (port 8080 unless given)
//   house-ads     MIRABEL_KIT_HOUSE_ADS        house-ad answers
//   feed          MIRABEL_KIT_FEED             the cross-promotion feed
//   update        MIRABEL_KIT_UPDATE           the content version file and package
//   tracking      MIRABEL_KIT_TRACKING         install/launch reports (HTTPS)
//
// The same file and environment hold the minimum gap between two full-screen ads
// ("interstitial-min-gap", MIRABEL_INTERSTITIAL_MIN_GAP, seconds of play time).
//
// allowsRequest() is the game's one request gate: the engine asks it before every request,
// also from its transfer threads before each redirect hop; the servers' state is locked.
class KitSettings {
public:
    enum Server { AdSettings, HouseAds, Feed, Update, Tracking, kServerCount };

    static KitSettings& getInstance();
    // Reads the settings again (tests change the environment or the file).
    void reload();

    // The origin of a server, without a trailing '/'; empty when not configured or offline.
    std::string origin(Server server) const;
    bool isConfigured(Server server) const { return !origin(server).empty(); }

    // True only for a URL whose origin is one of the configured servers; nothing when
    // offline. Addresses found in downloaded or cached files never add an origin. Says once
    // per origin why it was refused.
    bool allowsRequest(const std::string& url);
    // "scheme://host:port" in lower case with the scheme's port filled in; empty for anything
    // that is not a plain http(s) URL (user names, odd characters in the host).
    static std::string originOf(const std::string& url);
    // The ad configuration server answers on port 8080 unless its setting names a port.
    static std::string withSettingsPort(const std::string& origin);

    // Seconds of play time between two full-screen ads (0: no gap).
    float interstitialMinGap() const { return interstitialMinGap_; }
    static constexpr float kDefaultInterstitialMinGap = 180.0f;

    static constexpr const char* kFileName = "kit-servers.conf";

private:
    KitSettings();
    mutable std::mutex mutex_;  // origins_, allowed_, refusedSaid_
    std::string origins_[kServerCount];
    std::set<std::string> allowed_;       // originOf() of every configured server
    std::set<std::string> refusedSaid_;   // origins already refused in a log line
    float interstitialMinGap_ = kDefaultInterstitialMinGap;
    bool offlineLogged_ = false;  // one line a run, however often the settings are read
};
