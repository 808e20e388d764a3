#pragma once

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
class KitSettings {
public:
    enum Server { AdSettings, HouseAds, Feed, Update, Tracking, kServerCount };

    static KitSettings& getInstance();
    // Reads the settings again (tests change the environment or the file).
    void reload();

    // The origin of a server, without a trailing '/'; empty when not configured or offline.
    std::string origin(Server server) const;
    bool isConfigured(Server server) const { return !origin(server).empty(); }

    static constexpr const char* kFileName = "kit-servers.conf";

private:
    KitSettings() { reload(); }
    std::string origins_[kServerCount];
    bool offlineLogged_ = false;  // one line a run, however often the settings are read
};
