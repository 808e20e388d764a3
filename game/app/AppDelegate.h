#pragma once

#include <functional>
#include <string>

#include "engine/app/ApplicationDelegate.h"
#include "engine/base/Types.h"
#include "game/frame/HostCalls.h"

// The application object: the launch sequence, background/foreground, the banner state and
// every call into the host shell (the layers below reach it as HostCalls).
class AppDelegate : public eng::ApplicationDelegate, public HostCalls {
public:
    AppDelegate();
    ~AppDelegate() override;
    // The one instance while it lives (the shell and the script commands reach it here).
    static AppDelegate* getInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Host operations.
    void setPlatformAdVisible(bool visible);
    void setPlatformAdPos(int code);
    // False when the host has no interstitial.
    bool showPlatformInterAd();
    void trackEventWithParams(const std::string& name, int value, const std::string& params) override;
    void saveImageToPhotos(const std::string& path) override;
    bool isInstallApp(const std::string& package) override;

    void openURL(const std::string& url) override;
    void openRateUS();

    // An int in [a, b] from the 48-bit generator, and a chance in per cent.
    static int getRandomInt(int a, int b);
    static bool getRandomBool(float percent);
    // One full-screen ad (the kit's or the host's), unless the last one shown is less than
    // the deployment's minimum gap of play time ago (KitSettings::interstitialMinGap).
    void showInterAD() override;
    void showTriangleRecommendLayer(eng::Node* parent, int zOrder) override;
    void showQuitRecommendLayer(eng::Node* parent, int zOrder, eng::EventListenerKeyboard* keyboard) override;

    // Banner control: at most one of the host's and the kit's banners is shown, in the band
    // HostCalls::kBannerBandHeight.
    void setAdView(bool visible, eng::Node* parent) override;
    void setAdPos(int code) override;
    void onZenoAdsBannerAdRefreshed(bool hasAd) override;
    void updateAdView();
    int getCurrentAdType() const { return adType_; }
    bool isAdVisibleWanted() const { return adVisible_; }

    // The host may put a check for grown-ups in front of every link out of the game; it calls
    // proceed() when the link may open and drops it when cancelled.
    using UrlGate = std::function<void(const std::string& url, std::function<void()> proceed)>;
    void setUrlGate(UrlGate gate) { urlGate_ = std::move(gate); }

    void setKitHooks(KitHooks* hooks) override { kit_ = hooks; }
    KitHooks* getKitHooks() const override { return kit_; }

    // Design height for a frame: 1136 above ratio 1.775, 960 below 1.5, else h * 640 / w.
    static float designHeightForFrame(float width, float height);

private:
    int adType_ = 0;
    bool adVisible_ = false;
    int adPos_ = 0;
    KitHooks* kit_ = nullptr;
    UrlGate urlGate_;
    double lastFullScreenAdAt_ = -1.0;  // the scheduler's play time; negative: none yet
};
