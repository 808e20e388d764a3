#pragma once

#include <string>

namespace eng {
class EventListenerKeyboard;
class Node;
}  // namespace eng
class KitHooks;

// What the screens, the arcade and the kit ask of the application object: the host shell's
// calls, links out, the ads and the banner. The application object (app/AppDelegate)
// implements it; the layers below the application reach it only through here.
class HostCalls {
public:
    // The application object while it lives; null without one (most tests).
    static HostCalls* getInstance();

    virtual void trackEventWithParams(const std::string& name, int value, const std::string& params) = 0;
    void trackEvent(const std::string& name) { trackEventWithParams(name, 0, ""); }
    virtual void saveImageToPhotos(const std::string& path) = 0;
    virtual bool isInstallApp(const std::string& package) = 0;
    virtual void openURL(const std::string& url) = 0;
    void openAppToStore(const std::string& url) { openURL(url); }

    // One full-screen ad, unless the last one is too recent (AppDelegate::showInterAD).
    virtual void showInterAD() = 0;
    virtual void showTriangleRecommendLayer(eng::Node* parent, int zOrder) = 0;
    virtual void showQuitRecommendLayer(eng::Node* parent, int zOrder, eng::EventListenerKeyboard* keyboard) = 0;
    virtual void setAdView(bool visible, eng::Node* parent) = 0;
    virtual void setAdPos(int code) = 0;
    virtual void onZenoAdsBannerAdRefreshed(bool hasAd) = 0;

    // The kit installs its answers here when it starts.
    virtual void setKitHooks(KitHooks* hooks) = 0;
    virtual KitHooks* getKitHooks() const = 0;

    // The band along the screen's edge that a banner takes: the host's strip is 100 units
    // tall, the kit's slot 80. Nothing that takes touches lies in it while a banner shows.
    static constexpr float kBannerBandHeight = 100.0f;
    static constexpr const char* kPackageId = "com.zeno.games.mirabel";

protected:
    // The application object is the instance from its construction to its destruction.
    HostCalls();
    virtual ~HostCalls();
    HostCalls(const HostCalls&) = delete;
    HostCalls& operator=(const HostCalls&) = delete;
};
