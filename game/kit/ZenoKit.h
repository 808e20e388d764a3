#pragma once

#include "game/frame/KitHooks.h"

class HostCalls;

// Starts the maker's service kit at launch (base, ads, full-screen preparation,
// cross-promotion, in that order) and answers the application object's kit requests.
class ZenoKit : public KitHooks {
public:
    static void start(HostCalls* app);
    static ZenoKit& getInstance();
    // Drops every kit singleton and pending requests (tests, shutdown).
    static void reset();

    void setBannerViewParent(eng::Node* parent) override;
    void setBannerViewPosMode(int mode) override;
    void setBannerViewVisible(bool visible) override;
    bool showFullScreenAd() override;
    void showTriangleRecommendLayer(eng::Node* parent, int zOrder) override;
    void showQuitRecommendLayer(eng::Node* parent, int zOrder, eng::EventListenerKeyboard* keyboard) override;
};
