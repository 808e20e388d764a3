#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/app/HostBridge.h"


// The desktop side of the host calls: fills the host bridge with effects a person can see
// (a banner strip, an interstitial, events appended to a log, photos copied to the pictures
// folder) and puts a check for grown-ups in front of every link out of the game.
class DesktopHost {
public:
    struct Options {
        // Banner, interstitial and gate drawn over the game; tests turn them off so that
        // pictures show the game alone (the gate is then answered with answerGate()).
        bool drawOverlays = true;
        // The desktop has no ad network: the host's banner and interstitial show nothing
        // (the calls are still recorded) unless stand-ins are asked for (--demo-ads), to
        // show how a phone build looks.
        bool demoAds = false;
        // False (headless runs): a link that passed the gate is recorded as an "openedURL"
        // call with the page it resolved to, and no browser is started.
        bool openLinks = true;
    };
    struct Call {
        std::string name;
        std::vector<HostBridge::Value> args;
    };

    static DesktopHost& getInstance();
    void install(const Options& options);
    void uninstall();

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    bool isBannerShown() const { return bannerShown_; }
    int getBannerPosition() const { return bannerPosition_; }
    bool isInterstitialShown() const;
    bool isGateOpen() const { return gateOpen_; }
    const std::string& getGateUrl() const { return gateUrl_; }
    // Passes (the link opens) or cancels the open gate.
    void answerGate(bool pass);

    // Where the host files live: events.log and installed-apps.txt in the writable folder,
    // photos in <pictures>/Mirabel/.
    static std::string eventsLogPath();
    static std::string installedAppsPath();
    static std::string picturesFolder();

    static constexpr float kInterstitialSeconds = 3.0f;
    static constexpr float kGateHoldSeconds = 3.0f;

private:
    DesktopHost() = default;
    void registerMethods();
    bool drawsAds() const { return options_.drawOverlays && options_.demoAds; }
    void record(const std::string& name, const std::vector<HostBridge::Value>& args);
    void openGate(const std::string& url, std::function<void()> proceed);

    Options options_;
    std::vector<Call> calls_;
    bool bannerShown_ = false;
    int bannerPosition_ = 0;
    bool gateOpen_ = false;
    std::string gateUrl_;
    std::function<void()> gateProceed_;
};
