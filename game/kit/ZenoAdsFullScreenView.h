#pragma once

#include <string>

#include "engine/scene/DesignSizeWatch.h"

#include "engine/scene/Layer.h"

namespace eng {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class MenuItem;
class Sprite;
}  // namespace eng

// One showing of a full-screen house ad: the picture fitted to the window over a dimmed
// backdrop, a close button, the back key, a touch on the picture (opens the click URL) or
// 5 s close it.
class ZenoAdsFullScreenView : public eng::Layer {
public:
    static ZenoAdsFullScreenView* create() { return eng::createRef<ZenoAdsFullScreenView>(); }
    bool init() override;

    virtual eng::Ref* getDelegate() const { return delegate_; }
    virtual void setDelegate(eng::Ref* d) { delegate_ = d; }
    virtual std::string getCurAdUrl() const { return curAdUrl_; }
    virtual void setCurAdUrl(std::string v) { curAdUrl_ = std::move(v); }
    virtual std::string getCurAdImg() const { return curAdImg_; }
    virtual void setCurAdImg(std::string v) { curAdImg_ = std::move(v); }

    void onEnter() override;
    void onExit() override;

    void showFullAd(const std::string& clickUrl, const std::string& fileName);
    void closeFullAd();
    void onFullAdDismissed();
    void btnClosePressed(eng::Ref* sender);
    void backKeyPressed();
    eng::Size getFullAdSize() const;
    float getFittedScale() const { return fittedScale_; }
    eng::Sprite* getPicture() const { return picture_; }

    // Largest scale at which a w x h picture fits a W x H window.
    static float fittedScale(eng::Size window, eng::Size picture);
    // Pictures more elongated than 2.5 to 1 are not shown.
    static bool acceptableAspect(eng::Size picture);

    static constexpr const char* kCloseButton = "ZenoBase/ZenoAdsCloseBtn.png";
    static constexpr const char* kCloseButtonOn = "ZenoBase/ZenoAdsCloseBtn_on.png";

private:
    eng::DesignSizeWatch designWatch_;
    bool onTouchBegan(eng::Vec2 location);
    void enableListeners(bool enabled);

    eng::Ref* delegate_ = nullptr;
    std::string curAdUrl_, curAdImg_;
    eng::MenuItem* closeButton_ = nullptr;
    eng::EventListenerTouchOneByOne* touch_ = nullptr;
    eng::EventListenerKeyboard* keys_ = nullptr;
    eng::Sprite* picture_ = nullptr;
    float fittedScale_ = 1.0f;
    bool closing_ = false;
};
