/*
 * Builds and runs the modal quit dialog. createQuitLayer sets up the pictures, buttons and key
 * listener but leaves the node invisible; showSceneLayer must follow to choose the picture, start
 * catching touches and play the opening animation. canOpen_ and link_ decide whether a tap or the
 * try button opens anything, and closing_ blocks a second close. Closing shrinks the background
 * and then removes the node, while onExit covers removal from outside as well.
 */
#include "game/kit/ZenoQuitRecommend.h"

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/KeyCode.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/frame/KeyboardHold.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/ZenoAdsView.h"
#include "game/kit/ZenoBaseManagement.h"
#include "game/services/PlumeHelper.h"

namespace {
ENG_ASSET_FILES(kQuitFiles, ZenoQuitRecommend::kBackground, ZenoQuitRecommend::kIconFrame, ZenoQuitRecommend::kDefaultLogo,
                "ZenoBase/ZenoQuitTxtTitle.png", "ZenoBase/ZenoQuitTxtTitle_cn.png", "ZenoBase/ZenoQuitTxtThanks.png",
                "ZenoBase/ZenoQuitTxtThanks_cn.png", "ZenoBase/ZenoQuitTxtRecom.png", "ZenoBase/ZenoQuitTxtRecom_cn.png",
                "ZenoBase/ZenoTryBtn.png", "ZenoBase/ZenoTryBtn_cn.png", "ZenoBase/ZenoExitBtn.png",
                "ZenoBase/ZenoExitBtn_cn.png", "ZenoBase/ZenoCancelBtn.png", "ZenoBase/ZenoCancelBtn_cn.png");

// Returns null and adds nothing when the picture cannot be created. Callers may ignore the result
// for decoration; initQuitLayer checks it for the background, which carries everything else.
eng::Sprite* addPicture(eng::Node* parent, const std::string& file, eng::Vec2 at, int z) {
    eng::Sprite* s = eng::Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}
}  // namespace

ZenoQuitRecommend* ZenoQuitRecommend::createQuitLayer(eng::EventListenerKeyboard* keyboard) {
    auto* dialog = new ZenoQuitRecommend();
    if (dialog->init() && dialog->initQuitLayer(keyboard)) {
        dialog->setName("ZenoQuitRecommend");
        dialog->autorelease();
        return dialog;
    }
    // Not yet handed to the autorelease pool at this point, so a dialog that failed to initialise
    // is deleted directly.
    delete dialog;
    return nullptr;
}

bool ZenoQuitRecommend::initQuitLayer(eng::EventListenerKeyboard* keyboard) {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    designWatch_.start([this](const eng::Size& before, const eng::Size& after) {
        PlumeHelper::recentreChildren(this, before, after);
    });
    auto* dim = eng::LayerColor::create({0, 0, 0, 127}, win.width, win.height);
    dim->setCascadeOpacityEnabled(false);
    dim->setCascadeColorEnabled(false);
    dim->setAnchorPoint({0, 0});
    dim->setPosition(0, 0);
    addChild(dim, 0);

    background_ = addPicture(this, kBackground, {win.width / 2, win.height / 2}, 9);
    if (!background_) return false;
    eng::Size bg = background_->getContentSize();
    const float bw = bg.width, bh = bg.height;
    holder_ = eng::Node::create();
    // The holder and the icon frame share one centre. The holder's z of 1 against the frame's 9
    // draws the promoted picture beneath the frame.
    holder_->setPosition(bw / 2, bh / 2 - 27);
    background_->addChild(holder_, 1);
    addPicture(background_, kIconFrame, {bw / 2, bh / 2 - 27}, 9);
    addPicture(background_, ZenoBaseManagement::getResNameML("ZenoBase/ZenoQuitTxtTitle"), {bw / 2, bh - 20}, 10);
    addPicture(background_, ZenoBaseManagement::getResNameML("ZenoBase/ZenoQuitTxtThanks"), {bw / 2, bh - 90}, 10);
    addPicture(background_, ZenoBaseManagement::getResNameML("ZenoBase/ZenoQuitTxtRecom"), {bw / 2, bh - 145}, 10);

    struct ButtonRow {
        const char* name;
        float dx;
        void (ZenoQuitRecommend::*action)(eng::Ref*);
    };
    static constexpr ButtonRow kButtons[] = {{"ZenoBase/ZenoTryBtn", -152, &ZenoQuitRecommend::onTryBtnClicked},
                                             {"ZenoBase/ZenoExitBtn", 0, &ZenoQuitRecommend::onExitBtnClicked},
                                             {"ZenoBase/ZenoCancelBtn", 152, &ZenoQuitRecommend::onCancelBtnClicked}};
    auto* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (const ButtonRow& row : kButtons) {
        std::string picture = ZenoBaseManagement::getResNameML(row.name);
        auto action = row.action;
        auto* item = eng::MenuItemImage::create(picture, picture, [this, action](eng::Ref* s) { (this->*action)(s); });
        // A button whose picture is missing is left out; the others keep their places because each
        // offset is counted from the background's centre.
        if (!item) continue;
        // Skips the 9 characters of the folder prefix, so "ZenoBase/ZenoTryBtn" gives a node named
        // "ZenoTryBtn".
        item->setName(row.name + std::string("ZenoBase/").size());
        item->setPosition(bw / 2 + row.dx, 44);
        menu->addChild(item);
    }
    background_->addChild(menu, 100);

    setVisible(false);
    // Taken after the last point where initialisation can fail, so a dialog that was not created
    // leaves the game's listener alone. gameKeyboard_ keeps a reference until the hold is
    // released.
    if (keyboard) {
        gameKeyboard_ = keyboard;
        KeyboardHold::take(keyboard);
    }
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::KEY_BACK) backKeyPressed();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

eng::Vec2 ZenoQuitRecommend::stretchTo346x200(eng::Size p) {
    if (p.width == 346 && p.height == 200) return {1, 1};
    // Each side is scaled on its own, without keeping proportions: a 173 x 400 picture gets {2,
    // 0.5}.
    return {p.width > 0 ? 346.0f / p.width : 1.0f, p.height > 0 ? 200.0f / p.height : 1.0f};
}

// Replaces the picture in the holder; null leaves the holder empty. The node's name depends on
// canOpen_, so callers set that flag before calling.
void ZenoQuitRecommend::setPicture(eng::Sprite* picture) {
    if (picture_) picture_->removeFromParent();
    picture_ = picture;
    if (!picture_) return;
    picture_->setName(canOpen_ ? "Sprite_Promoted" : "Sprite_DefLogo");
    picture_->setPosition(0, 0);
    eng::Vec2 scale = stretchTo346x200(picture_->getContentSize());
    picture_->setScaleX(scale.x);
    picture_->setScaleY(scale.y);
    holder_->addChild(picture_);
}

void ZenoQuitRecommend::showSceneLayer(const std::string& fileName, const std::string& link, float scale) {
    canOpen_ = false;
    eng::Sprite* promoted = nullptr;
    // A link of three characters or fewer counts as no promotion, which includes the empty link
    // passed when there is no game to promote. The default logo is shown then.
    if (link.size() > 3) {
        // Remembered even if the texture is not there yet, because onExit releases it by this
        // name.
        promotedFile_ = fileName;
        eng::Texture2D* texture = KitPictureLoader::getInstance().texture(fileName);
        if (texture) promoted = eng::Sprite::createWithTexture(texture);
        else {
            // Not decoded yet (the cache was emptied by a screen change): swap it in once it is.
            eng::WeakPtr<ZenoQuitRecommend> self(this);
            // The dialog may be closing or gone when the texture arrives, hence the weak pointer
            // and the closing_ check. Until then the default logo stays up and canOpen_ is false,
            // so a tap opens nothing.
            KitPictureLoader::getInstance().load(fileName, [self, link](eng::Texture2D* t) {
                ZenoQuitRecommend* dialog = self.get();
                if (!dialog || !t || dialog->closing_) return;
                dialog->link_ = link;
                dialog->canOpen_ = true;
                dialog->setPicture(eng::Sprite::createWithTexture(t));
            });
        }
    }
    if (promoted) {
        link_ = link;
        canOpen_ = true;
        setPicture(promoted);
    } else {
        setPicture(eng::Sprite::create(kDefaultLogo));
    }
    // Created on the first show and kept for later ones. It claims and swallows every touch that
    // reaches it, so nothing below the dialog reacts.
    if (!touch_) {
        touch_ = eng::EventListenerTouchOneByOne::create();
        touch_->setSwallowTouches(true);
        touch_->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            // The bounding box is in the coordinates of the picture's parent, so the touch is
            // converted to the holder's space first.
            if (picture_ && canOpen_ && !closing_ &&
                picture_->getBoundingBox().containsPoint(holder_->convertToNodeSpace(t->getLocation())))
                zenoOpenLink(link_);
            return true;
        };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch_, this);
    }
    setVisible(true);
    // Pops up from nothing and overshoots by a tenth: with a scale of 0.8 it grows to 0.88 and
    // settles at 0.8.
    background_->setScale(0);
    background_->runAction(eng::Sequence::create({eng::ScaleTo::create(0.15f, 1.1f * scale), eng::ScaleTo::create(0.05f, scale)}));
}

// Runs the action once the button has shrunk and grown back, 0.3 s after the press. Without a
// button there is nothing to animate and the action runs at once.
void ZenoQuitRecommend::pressButton(eng::Node* button, void (ZenoQuitRecommend::*action)()) {
    if (!button) {
        (this->*action)();
        return;
    }
    // A second press during the animation discards the first one's pending action, so the action
    // runs once.
    button->stopAllActions();
    button->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.2f, 0.9f), eng::ScaleTo::create(0.1f, 1.0f), eng::CallFunc::create([this, action] {
             (this->*action)();
         })}));
}

void ZenoQuitRecommend::onTryBtnClicked(eng::Ref* sender) {
    pressButton(dynamic_cast<eng::Node*>(sender), &ZenoQuitRecommend::onOpenRecommendGame);
}

void ZenoQuitRecommend::onExitBtnClicked(eng::Ref* sender) { pressButton(dynamic_cast<eng::Node*>(sender), &ZenoQuitRecommend::exitGame); }

void ZenoQuitRecommend::onCancelBtnClicked(eng::Ref* sender) {
    pressButton(dynamic_cast<eng::Node*>(sender), &ZenoQuitRecommend::closeSceneLayer);
}

void ZenoQuitRecommend::exitGame() { eng::Device::end(); }

void ZenoQuitRecommend::onOpenRecommendGame() {
    if (canOpen_) zenoOpenLink(link_);
}

void ZenoQuitRecommend::backKeyPressed() { closeSceneLayer(); }

void ZenoQuitRecommend::closeSceneLayer() {
    // Cancel and the back key can both arrive during the shrink; the first one wins.
    if (closing_) return;
    closing_ = true;
    // An opening animation still running would work against the shrink.
    background_->stopAllActions();
    background_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.0f), eng::CallFunc::create([this] { onSceneLayerCloseDone(); })}));
}

void ZenoQuitRecommend::giveBackKeyboard() {
    KeyboardHold::release(gameKeyboard_.get());
    // Cleared after the release, because a normal close comes through here twice: from
    // onSceneLayerCloseDone and again from onExit.
    gameKeyboard_.reset();
}

void ZenoQuitRecommend::onExit() {
    giveBackKeyboard();
    KitPictureLoader::getInstance().release(promotedFile_);
    eng::Node::onExit();
}

void ZenoQuitRecommend::onSceneLayerCloseDone() {
    giveBackKeyboard();
    // Removal drops the parent's reference, so this one keeps the object alive until the function
    // returns.
    eng::RefPtr<ZenoQuitRecommend> keep(this);
    removeFromParentAndCleanup(true);
}
