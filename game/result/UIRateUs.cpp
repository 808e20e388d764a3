/*
 * Shows the dialog that asks for a rating, with its texts as pictures in the player's language.
 * onCreate() only prepares the layout; the dialog appears when createInAnimate() is called with
 * the point to fly in from. Both buttons play a rebound and then close the dialog, and the rate
 * button first pays the reward and opens the rating page.
 */
#include "game/result/UIRateUs.h"

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/scene/Sprite.h"
#include "game/frame/BaseNode.h"
#include "game/frame/HostCalls.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"

namespace {
constexpr const char* kSheet = "ImgRes/RateUs.plist";
ENG_ASSET_FILES(kRateFiles, UIRateUs::kLayout, kSheet, "ImgRes/Dialog.plist");
ENG_ASSET_NODES(kRateNodes, UIRateUs::kLayout, "Panel_Parent", "Sprite_Kuang", "Rate_Notice", "Rate_word", "Button_Close",
                "Button_Rate");
ENG_ASSET_FRAMES(kRateFrames, kSheet, "rate_English.png", "rate_Chinese.png", "rate_an_English.png", "rate_an_Chinese.png");
}  // namespace

void UIRateUs::onCreate(void*) {
    flight_.reopen();
    initLayer();
    initLanguage();
}

void UIRateUs::onDestroy() {
    PlumeHelper::removeOnePlistFile("RateUs");
    PlumeHelper::removeOnePlistFile("Dialog");
}

void UIRateUs::initLayer() {
    layout_ = LoadUIFile(kLayout, true);
    if (!layout_) return;
    addChild(layout_);
    if (eng::Node* shade = layout_->findWithByName("Panel_Parent")) {
        // Cascading is turned off so that the panel's zero opacity does not hide its children too.
        shade->setCascadeOpacityEnabled(false);
        shade->setOpacity(0);
    }
    // The frame starts at zero size and stays unseen until an animation scales it up.
    if (eng::Node* frame = layout_->findWithByName("Sprite_Kuang")) frame->setScale(0);
}

void UIRateUs::initLanguage() {
    if (!layout_) return;
    // The language name is part of the frame name: "English" picks "rate_English.png" and
    // "rate_an_English.png", so a further language needs both frames in the sheet.
    std::string language = LocaLanguage::getInstance()->getLanguageType();
    if (auto* notice = layout_->findWithByName<eng::Sprite>("Rate_Notice")) notice->setSpriteFrame("rate_" + language + ".png");
    if (auto* word = layout_->findWithByName<eng::Sprite>("Rate_word")) word->setSpriteFrame("rate_an_" + language + ".png");
}

void UIRateUs::createInAnimate(eng::Vec2 origin) { flight_.flyIn(layout_, origin); }

void UIRateUs::createOutAnimate() { flight_.close(this, layout_); }

void UIRateUs::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (type != TouchType::ENDED || !button || flight_.isClosing()) return;
    if (name != "Button_Close" && name != "Button_Rate") return;
    TRMusicPlay::playButtonClickSound();
    button->stopAllActions();
    // The fly-out starts only after the rebound, so the tapped button is switched off now and
    // stays off while the dialog closes.
    button->setTouchEnabled(false);
    // Copied into a bool because `name` is a reference that may no longer be valid when the
    // animation ends.
    bool rating = name == "Button_Rate";
    button->runAction(eng::Sequence::create({PlumeHelper::createRebound2Animate(), eng::CallFunc::create([this, rating] {
                                                 if (rating) rate();
                                                 createOutAnimate();
                                             })}));
}

// The page is opened whether or not the reward was paid before; without a host object, only the
// payment step runs.
void UIRateUs::rate() {
    // Paid once per player: the flag, stored with the gold in one write, stops a second payment.
    TRUserData::changePlayerGold(kReward, TRUserData::kRateUs, TRUserData::UnlockKey::Bool, "rating");
    if (HostCalls* app = HostCalls::getInstance()) app->openURL(kRateUrl);
}
