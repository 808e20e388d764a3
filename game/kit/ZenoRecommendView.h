#pragma once

#include <string>

#include "engine/scene/DesignSizeWatch.h"

#include "engine/scene/Layer.h"

namespace eng {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace eng

// The corner promotion: a promoted game's picture at the window's top-left corner; a touch
// on it opens the game's store link.
class ZenoRecommendView : public eng::Layer {
public:
    static ZenoRecommendView* create() { return eng::createRef<ZenoRecommendView>(); }
    bool init() override;

    virtual std::string getCurRecomUrl() const { return curUrl_; }
    // Stores the text and leaves the picture on screen as it is; the image and refresh setters
    // below do the same.
    virtual void setCurRecomUrl(std::string v) { curUrl_ = std::move(v); }
    virtual std::string getCurRecomImg() const { return curImg_; }
    virtual void setCurRecomImg(std::string v) { curImg_ = std::move(v); }
    virtual bool getNeedRefresh() const { return needRefresh_; }
    virtual void setNeedRefresh(bool v) { needRefresh_ = v; }

    void refreshRecommendLayer(const std::string& link, const std::string& fileName);
    void onRecomLayerUpdate(float dt);
    void setRecommendLayerVisible(bool visible);
    void setViewScale(float scale);
    bool isShowingTriRecom() const { return picture_ != nullptr; }
    eng::Size getRecomLayerSize() const;
    eng::Sprite* getPicture() const { return picture_; }
    static void openAppInfoInStore(const std::string& link);
    // The view lives for the run; its touch listener comes and goes with the screen it is on.
    bool hasTouchListener() const { return listener_ != nullptr; }

    void onEnter() override;
    void cleanup() override;

private:
    eng::DesignSizeWatch designWatch_;
    bool onTouchBegan(eng::Vec2 location);
    void ensureListener();

    std::string curUrl_, curImg_;
    eng::EventListenerTouchOneByOne* listener_ = nullptr;
    eng::Sprite* picture_ = nullptr;
    std::string shownImg_;  // the file the picture node shows or waits for
    float scale_ = 1.0f;
    bool needRefresh_ = false;
};
