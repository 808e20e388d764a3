/*
 * Shows one promoted picture and opens its link when touched. refreshRecommendLayer() only records
 * the link and file name; a later onRecomLayerUpdate() swaps the sprite once the loader has the
 * texture. The touch listener follows the layer's visibility and is rebuilt on entering a screen
 * after a cleanup.
 */
#include "game/kit/ZenoRecommendView.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/ZenoAdsView.h"

bool ZenoRecommendView::init() {
    if (!eng::Layer::init()) return false;
    setName("ZenoRecommendView");
    ensureListener();
    // The corner picture hangs from the frame's top.
    designWatch_.start([this](const eng::Size&, const eng::Size& after) {
        if (picture_) picture_->setPositionY(after.height);
    });
    return true;
}

// A cleanup (the parent screen went away) drops the listener; it comes back on re-entry.
void ZenoRecommendView::ensureListener() {
    if (listener_) return;
    listener_ = eng::EventListenerTouchOneByOne::create();
    // Touches that hit the picture still reach whatever lies below it.
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return onTouchBegan(t->getLocation()); };
    listener_->setEnabled(false);
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void ZenoRecommendView::onEnter() {
    eng::Layer::onEnter();
    // Must be read before ensureListener(): a new listener starts disabled and has to take over
    // the current visibility, while an existing one keeps its state.
    bool wasMissing = listener_ == nullptr;
    ensureListener();
    if (wasMissing) listener_->setEnabled(isVisible());
}

void ZenoRecommendView::cleanup() {
    eng::Layer::cleanup();
    listener_ = nullptr;
}

void ZenoRecommendView::refreshRecommendLayer(const std::string& link, const std::string& fileName) {
    if (fileName != curImg_) {
        curImg_ = fileName;
        needRefresh_ = true;
    }
    curUrl_ = link;
}

void ZenoRecommendView::onRecomLayerUpdate(float) {
    if (!needRefresh_) return;
    if (picture_) {
        picture_->removeFromParent();
        picture_ = nullptr;
    }
    // The picture it replaces is not shown anywhere else: its texture goes.
    if (shownImg_ != curImg_) KitPictureLoader::getInstance().release(shownImg_);
    // Set even when the texture is not there yet, so the next try finds both names equal and does
    // not release the file it is waiting for.
    shownImg_ = curImg_;
    eng::Texture2D* texture = KitPictureLoader::getInstance().texture(curImg_);
    if (!texture) return;
    picture_ = eng::Sprite::createWithTexture(texture);
    if (!picture_) return;
    picture_->setAnchorPoint({0, 1});
    picture_->setPosition(0, eng::Director::getInstance()->getWinSize().height);
    if (scale_ != 1.0f) picture_->setScale(scale_);
    addChild(picture_);
    // Cleared only once the sprite is in place; the early returns above leave it set, so the next
    // call tries again.
    needRefresh_ = false;
}

void ZenoRecommendView::setRecommendLayerVisible(bool visible) {
    setVisible(visible);
    if (listener_) listener_->setEnabled(visible);
}

void ZenoRecommendView::setViewScale(float scale) {
    scale_ = scale;
    if (picture_) picture_->setScale(scale);
}

eng::Size ZenoRecommendView::getRecomLayerSize() const { return picture_ ? picture_->getContentSize() : eng::Size{0, 0}; }

void ZenoRecommendView::openAppInfoInStore(const std::string& link) { zenoOpenLink(link); }

bool ZenoRecommendView::onTouchBegan(eng::Vec2 location) {
    if (!picture_ || !isVisible()) return false;
    // The bounding box is in this layer's coordinates, so the touch is converted to them first.
    if (!picture_->getBoundingBox().containsPoint(convertToNodeSpace(location))) return false;
    openAppInfoInStore(curUrl_);
    return true;
}
