/*
 * Keeps a small picture ad at a chosen place on the screen and opens its link on touch.
 * refreshAdView only records the wanted file and link; onUpdateAdView later swaps the sprite, and
 * repeats the attempt on later calls while the texture is not there. curAdImg_ is the wanted file
 * and shownImg_ the one last asked for, and the difference between them decides when a texture is
 * released. Position follows the mode, the window size and the scaled picture, so updateAdPos runs
 * after a change of any of them.
 */
#include "game/kit/ZenoAdsView.h"

#include <algorithm>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/HostCalls.h"
#include "game/kit/KitPictureLoader.h"

void zenoOpenLink(const std::string& url) {
    if (url.empty()) return;
    if (HostCalls* app = HostCalls::getInstance()) app->openURL(url);
    else eng::Device::openURL(url);
}

bool ZenoAdsView::init() {
    if (!eng::Layer::init()) return false;
    setName("ZenoAdsView");
    // With no size of its own, the view's position is simply the point where the picture's centre
    // goes.
    setContentSize({0, 0});
    designWatch_.start([this](const eng::Size&, const eng::Size&) { updateAdPos(); });
    // Hidden until the host asks for it.
    setVisible(false);
    ensureListener();
    return true;
}

// A cleanup (the parent screen went away) drops the listener; it comes back on re-entry.
void ZenoAdsView::ensureListener() {
    if (listener_) return;
    listener_ = eng::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](eng::Touch* touch, eng::Event*) { return onTouchBegan(touch->getLocation()); };
    // A listener made again on re-entry has to match the current visibility, which may have been
    // set while there was none.
    listener_->setEnabled(isVisible());
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void ZenoAdsView::onEnter() {
    eng::Layer::onEnter();
    ensureListener();
}

void ZenoAdsView::cleanup() {
    eng::Layer::cleanup();
    // The pointer is not an owning one; clearing it is what lets ensureListener build a new
    // listener on the next entry.
    listener_ = nullptr;
}

void ZenoAdsView::refreshAdView(const std::string& clickUrl, const std::string& fileName) {
    // A new link for the same file takes effect at once and causes no reload.
    if (fileName != curAdImg_) {
        curAdImg_ = fileName;
        needRefresh_ = true;
    }
    curAdUrl_ = clickUrl;
}

void ZenoAdsView::onUpdateAdView(float) {
    if (!needRefresh_) return;
    if (picture_) {
        picture_->removeFromParent();
        picture_ = nullptr;
    }
    // The picture it replaces is not shown anywhere else: its texture goes.
    if (shownImg_ != curAdImg_) KitPictureLoader::getInstance().release(shownImg_);
    // Recorded before the texture is known to exist, so a retry for the same file does not release
    // the texture it is waiting for.
    shownImg_ = curAdImg_;
    eng::Texture2D* texture = KitPictureLoader::getInstance().texture(curAdImg_);
    // needRefresh_ stays true on this exit and the next, so the following call tries again. Until
    // then no picture is shown, as the old one is already gone.
    if (!texture) return;
    picture_ = eng::Sprite::createWithTexture(texture);
    if (!picture_) return;
    picture_->setPosition(0, 0);
    // The scale must be set before updateAdPos, which reads the drawn size through
    // getBannerAdSize.
    picture_->setScale(slotScale(picture_->getContentSize()));
    addChild(picture_);
    updateAdPos();
    needRefresh_ = false;
}

// The tighter side wins: 960 x 100 gives 0.5 and 0.8, so it is drawn at 0.5 as 480 x 50. A 240 x
// 40 picture would allow 2, but the 1 in the list keeps it at its own size.
float ZenoAdsView::slotScale(eng::Size picture) {
    if (picture.width <= 0 || picture.height <= 0) return 1.0f;
    return std::min({1.0f, kSlotWidth / picture.width, kSlotHeight / picture.height});
}

void ZenoAdsView::setAdVisible(bool visible) {
    setVisible(visible);
    if (listener_) listener_->setEnabled(visible);
}

void ZenoAdsView::setAdPosMode(int mode) {
    posMode_ = mode;
    updateAdPos();
}

// The mode is the index into the rows; row 0 is a filler that the range check never lets through.
// For mode 4, an 800 x 480 window and a 480 x 80 picture give (560, 440). On false, out is left
// untouched.
bool ZenoAdsView::pointForMode(int mode, eng::Size win, eng::Size pic, eng::Vec2& out) {
    const float W = win.width, H = win.height, w = pic.width, h = pic.height;
    struct Row { float x, y; };
    const Row rows[] = {
        {0, 0}, {W / 2, H - h / 2}, {W / 2, h / 2}, {w / 2, H - h / 2}, {W - w / 2, H - h / 2}, {w / 2, h / 2}, {W - w / 2, h / 2},
    };
    if (mode <= 0 || mode >= int(std::size(rows))) return false;
    out = {rows[mode].x, rows[mode].y};
    return true;
}

void ZenoAdsView::updateAdPos() {
    if (!picture_) return;
    eng::Vec2 p;
    // The free mode leaves the view where it is, also when it is switched to from a fixed mode.
    if (!pointForMode(posMode_, eng::Director::getInstance()->getWinSize(), getBannerAdSize(), p)) return;
    // The picture sits at the view's origin, centred: moving the view moves its centre.
    setPosition(p);
}

eng::Size ZenoAdsView::getBannerAdSize() const {
    if (!picture_) return {0, 0};
    eng::Size size = picture_->getContentSize();
    return {size.width * picture_->getScaleX(), size.height * picture_->getScaleY()};
}

bool ZenoAdsView::onTouchBegan(eng::Vec2 location) {
    if (!picture_ || !isVisible()) return false;
    // The picture is a direct child, so its bounding box is in this view's space. The listener
    // does not swallow, so the same touch still reaches the game below.
    if (!picture_->getBoundingBox().containsPoint(convertToNodeSpace(location))) return false;
    zenoOpenLink(curAdUrl_);
    return true;
}
