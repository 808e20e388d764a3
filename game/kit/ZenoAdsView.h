#pragma once

#include <string>

#include "engine/scene/DesignSizeWatch.h"

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace eng {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace eng

// Where the banner picture's centre goes (W, H the window, w, h the picture).
enum ZenoAdsPosMode {
    kZenoAdsPosFree = 0,         // where setBannerViewPos put it
    kZenoAdsPosTopCenter = 1,    // (W/2, H - h/2)
    kZenoAdsPosBottomCenter = 2, // (W/2, h/2)
    kZenoAdsPosTopLeft = 3,      // (w/2, H - h/2)
    kZenoAdsPosTopRight = 4,     // (W - w/2, H - h/2)
    kZenoAdsPosBottomLeft = 5,   // (w/2, h/2)
    kZenoAdsPosBottomRight = 6,  // (W - w/2, h/2)
};

// The house banner: lives for the run, changes its picture at most once per kit tick, and
// opens the ad's click URL (through the grown-ups' gate) when its picture is touched.
class ZenoAdsView : public eng::Layer {
public:
    // The banner's slot: a picture is drawn inside it, scaled down to fit with its aspect kept.
    static constexpr float kSlotWidth = 480.0f, kSlotHeight = 80.0f;

    static ZenoAdsView* create() { return eng::createRef<ZenoAdsView>(); }
    bool init() override;

    virtual eng::Ref* getDelegate() const { return delegate_; }
    virtual void setDelegate(eng::Ref* d) { delegate_ = d; }
    virtual std::string getCurAdUrl() const { return curAdUrl_; }
    virtual void setCurAdUrl(std::string v) { curAdUrl_ = std::move(v); }
    virtual std::string getCurAdImg() const { return curAdImg_; }
    virtual void setCurAdImg(std::string v) { curAdImg_ = std::move(v); }
    virtual bool getNeedRefresh() const { return needRefresh_; }
    virtual void setNeedRefresh(bool v) { needRefresh_ = v; }

    void refreshAdView(const std::string& clickUrl, const std::string& fileName);
    void onUpdateAdView(float dt);
    void setAdVisible(bool visible);
    void setAdPosMode(int mode);
    int getAdPosMode() const { return posMode_; }
    void updateAdPos();
    // The picture's size as drawn (inside the slot), or zero when there is none.
    eng::Size getBannerAdSize() const;
    eng::Sprite* getPicture() const { return picture_; }

    // Where the picture's centre goes for a mode, or false for mode 0 / unknown modes.
    static bool pointForMode(int mode, eng::Size window, eng::Size picture, eng::Vec2& out);
    // The scale that fits a picture in the slot: 1 for one that fits already, never more.
    static float slotScale(eng::Size picture);

    void onEnter() override;
    void cleanup() override;

private:
    eng::DesignSizeWatch designWatch_;
    bool onTouchBegan(eng::Vec2 location);
    void ensureListener();

    eng::Ref* delegate_ = nullptr;
    std::string curAdUrl_, curAdImg_;
    std::string shownImg_;  // the file the picture node shows or waits for
    bool needRefresh_ = false;
    int posMode_ = 0;
    eng::EventListenerTouchOneByOne* listener_ = nullptr;
    eng::Sprite* picture_ = nullptr;
};

// Opens a link out of the game: through the application object (which puts the grown-ups'
// gate in front), or straight to the device when there is none.
void zenoOpenLink(const std::string& url);
