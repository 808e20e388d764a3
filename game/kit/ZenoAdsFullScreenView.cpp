/*
 * Shows one picture ad over the whole window and takes itself off the scene when it ends.
 * showFullAd builds the nodes and starts a timer; the ways the user or the timer can end the ad
 * meet in closeFullAd, which shrinks the picture and then runs onFullAdDismissed. That last step
 * releases the texture and removes the view. closing_ and the enabled state of the two listeners
 * are shared by these steps, so that the first way of closing wins and later ones do nothing.
 */
#include "game/kit/ZenoAdsFullScreenView.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/ZenoAdsView.h"
#include "game/services/PlumeHelper.h"

namespace {
ENG_ASSET_FILES(kFullScreenFiles, ZenoAdsFullScreenView::kCloseButton, ZenoAdsFullScreenView::kCloseButtonOn);
}

bool ZenoAdsFullScreenView::init() {
    if (!eng::Layer::init()) return false;
    setName("ZenoAdsFullScreenView");
    designWatch_.start([this](const eng::Size& before, const eng::Size& after) {
        PlumeHelper::recentreChildren(this, before, after);
    });
    return true;
}

void ZenoAdsFullScreenView::onEnter() {
    eng::Layer::onEnter();
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // The null checks keep a second entry from registering a second pair of listeners. Both start
    // disabled, so an empty view neither swallows touches nor reacts to the back key.
    if (!touch_) {
        touch_ = eng::EventListenerTouchOneByOne::create();
        touch_->setSwallowTouches(true);
        touch_->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return onTouchBegan(t->getLocation()); };
        touch_->setEnabled(false);
        dispatcher->addEventListenerWithSceneGraphPriority(touch_, this);
    }
    if (!keys_) {
        keys_ = eng::EventListenerKeyboard::create();
        // The release is not consumed: the game's own back-key listeners hear it too.
        keys_->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
            if (key == eng::KeyCode::KEY_BACK) backKeyPressed();
        };
        keys_->setEnabled(false);
        dispatcher->addEventListenerWithSceneGraphPriority(keys_, this);
    }
    // showFullAd can run before the view enters the scene, when the listeners do not exist yet and
    // its enableListeners(true) has no effect. This call catches up for that order.
    enableListeners(picture_ != nullptr && !closing_);
}

void ZenoAdsFullScreenView::onExit() {
    eng::Layer::onExit();
}

void ZenoAdsFullScreenView::enableListeners(bool enabled) {
    if (touch_) touch_->setEnabled(enabled);
    if (keys_) keys_->setEnabled(enabled);
}

// The side that runs out first decides the scale. A 400 x 400 picture in an 800 x 480 window
// compares 1.67 with 1, so the height decides: 480 / 400 = 1.2. An empty picture gives 1 instead
// of a division by zero.
float ZenoAdsFullScreenView::fittedScale(eng::Size win, eng::Size pic) {
    if (pic.width <= 0 || pic.height <= 0) return 1.0f;
    return win.width / win.height > pic.width / pic.height ? win.height / pic.height : win.width / pic.width;
}

// Works the same for upright and lying pictures: 1000 x 400 gives 0.4 and passes, 390 x 1000 gives
// 0.39 and fails. The test for a longer side above 0 comes first, so an empty size is refused
// without dividing.
bool ZenoAdsFullScreenView::acceptableAspect(eng::Size pic) {
    float shorter = std::min(pic.width, pic.height), longer = std::max(pic.width, pic.height);
    return longer > 0 && shorter / longer >= 0.4f;
}

void ZenoAdsFullScreenView::showFullAd(const std::string& clickUrl, const std::string& fileName) {
    // The same picture again only swaps the link; the running timer is not restarted.
    if (fileName == curAdImg_) {
        curAdUrl_ = clickUrl;
        return;
    }
    eng::Texture2D* texture = KitPictureLoader::getInstance().texture(fileName);
    eng::Sprite* picture = texture ? eng::Sprite::createWithTexture(texture) : nullptr;
    // A missing texture or a refused shape ends the showing at once, without animation. The file
    // is released here by its own name because curAdImg_ is not set yet, and onFullAdDismissed
    // releases by that member.
    if (!picture || !acceptableAspect(picture->getContentSize())) {
        KitPictureLoader::getInstance().release(fileName);
        onFullAdDismissed();
        return;
    }
    eng::Size win = eng::Director::getInstance()->getWinSize();
    auto* backdrop = eng::LayerColor::create({0, 0, 0, 166}, win.width, win.height);
    backdrop->setCascadeOpacityEnabled(false);
    backdrop->setCascadeColorEnabled(false);
    backdrop->setAnchorPoint({0, 0});
    backdrop->setPosition(0, 0);
    addChild(backdrop, 0);

    picture_ = picture;
    picture_->setPosition(win.width / 2, win.height / 2);
    picture_->setScale(0);
    // Taken from the unscaled content size, and kept because the pop-in overshoots it by 0.1
    // before settling: a fitted scale of 1.2 goes 0, 1.3, 1.2 within 0.15 s.
    fittedScale_ = fittedScale(win, picture_->getContentSize());
    picture_->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.1f, fittedScale_ + 0.1f), eng::ScaleTo::create(0.05f, fittedScale_)}));
    addChild(picture_, 1);

    auto* close = eng::MenuItemImage::create(kCloseButton, kCloseButtonOn, [this](eng::Ref* s) { btnClosePressed(s); });
    // Without a button the ad can still be closed by the other ways, so a failed create is not an
    // error here.
    if (close) {
        eng::Size bs = close->getContentSize();
        close->setPosition(win.width - bs.width / 2, win.height - bs.height / 2);
        closeButton_ = close;
        auto* menu = eng::Menu::create(close);
        menu->setPosition(0, 0);
        addChild(menu, 10001);
    }
    enableListeners(true);
    curAdImg_ = fileName;
    curAdUrl_ = clickUrl;
    // The timer runs on the view itself, so the stopAllActions in closeFullAd cancels it when the
    // ad is closed sooner.
    runAction(eng::Sequence::create({eng::DelayTime::create(5.0f), eng::CallFunc::create([this] { closeFullAd(); })}));
}

void ZenoAdsFullScreenView::closeFullAd() {
    if (closing_) return;
    // Set before anything else, since a touch, the button and the timer can each arrive during the
    // 0.1 s shrink; a second pass would restart the animation.
    closing_ = true;
    stopAllActions();
    enableListeners(false);
    if (!picture_) {
        onFullAdDismissed();
        return;
    }
    // The pop-in may still be running and would go on changing the scale against the shrink.
    picture_->stopAllActions();
    picture_->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.1f, 0.0f), eng::CallFunc::create([this] { onFullAdDismissed(); })}));
}

void ZenoAdsFullScreenView::onFullAdDismissed() {
    stopAllActions();
    enableListeners(false);
    // Shown once: the picture (up to 2048 x 2048) leaves the texture cache with the view.
    KitPictureLoader::getInstance().release(curAdImg_);
    // The parent may hold the last reference, so this one keeps the object alive until the removal
    // has returned.
    eng::RefPtr<ZenoAdsFullScreenView> keep(this);
    removeFromParentAndCleanup(true);
}

void ZenoAdsFullScreenView::btnClosePressed(eng::Ref*) {
    if (closeButton_) closeButton_->setEnabled(false);
    closeFullAd();
}

void ZenoAdsFullScreenView::backKeyPressed() { btnClosePressed(nullptr); }

// The picture's own size, before fittedScale_ is applied; zero until showFullAd has accepted a
// picture.
eng::Size ZenoAdsFullScreenView::getFullAdSize() const { return picture_ ? picture_->getContentSize() : eng::Size{0, 0}; }

bool ZenoAdsFullScreenView::onTouchBegan(eng::Vec2 location) {
    if (!picture_ || closing_) return false;
    // The bounding box is in the parent's space, so the touch is converted to that space first. A
    // touch beside the picture returns false and is not swallowed.
    if (!picture_->getBoundingBox().containsPoint(picture_->getParent()->convertToNodeSpace(location))) return false;
    zenoOpenLink(curAdUrl_);
    closeFullAd();
    return true;
}
