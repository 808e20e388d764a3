#pragma once

namespace eng {
class EventListenerKeyboard;
class Node;
}  // namespace eng

// What the application object asks of the maker's service kit (ads, cross-promotion). The
// kit installs itself here when it starts; until then each request writes one log line.
class KitHooks {
public:
    virtual ~KitHooks() = default;
    virtual void setBannerViewParent(eng::Node* parent) = 0;
    virtual void setBannerViewPosMode(int mode) = 0;
    virtual void setBannerViewVisible(bool visible) = 0;
    // True when a full-screen ad was ready and is shown.
    virtual bool showFullScreenAd() = 0;
    virtual void showTriangleRecommendLayer(eng::Node* parent, int zOrder) = 0;
    virtual void showQuitRecommendLayer(eng::Node* parent, int zOrder, eng::EventListenerKeyboard* keyboard) = 0;
};
