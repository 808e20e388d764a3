/*
 * Runs a small game in a dialog, where five animated germs are killed by touch. Creation resets
 * the counters, loads the layout and starts the germs' loops. onGermTouched lets each panel number
 * through once, and createDieAnimate counts it; when killed_ reaches target_, onWon follows after
 * a wait and closes with true. The back key and the close button close with false while germs are
 * left. Both outcomes pass through createOutAnimate, which reports to the callback and then
 * removes the dialog.
 */
#include "game/treatment/UIShaJun.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/ToolHelper.h"

namespace {
constexpr const char* kSheet = "ImgRes/PenWu.plist";
constexpr const char* kWinParticle = "Particle/Start.plist";
constexpr const char* kPanelPrefix = "Panel_XJ_";
constexpr float kWinDelay = 2.0f;
constexpr float kShrink = 0.5f;

ENG_ASSET_FILES(kShaJunFiles, UIShaJun::kLayout, kSheet, "ImgRes/Dialog.plist", kWinParticle);
ENG_ASSET_NODES(kShaJunNodes, UIShaJun::kLayout, "Sprite_Kuang", "Sprite_Jun", "Button_Close", "Text_Title", "xijun1",
                "xijun2", "xijun3", "xijun4", "xijun5", "Panel_XJ_1", "Panel_XJ_2", "Panel_XJ_3", "Panel_XJ_4",
                "Panel_XJ_5");
ENG_ASSET_FRAME_RANGE(kGerm1Frames, kSheet, "d_xijun1_%d.png", 1, 4);
ENG_ASSET_FRAME_RANGE(kGerm2Frames, kSheet, "d_xijun2_%d.png", 1, 4);
ENG_ASSET_FRAME_RANGE(kGerm3Frames, kSheet, "d_xijun3_%d.png", 1, 4);
ENG_ASSET_FRAME_RANGE(kGerm4Frames, kSheet, "d_xijun4_%d.png", 1, 4);
ENG_ASSET_FRAME_RANGE(kGerm5Frames, kSheet, "d_xijun5_%d.png", 1, 4);
ENG_ASSET_FRAME_RANGE(kSplatFrames, kSheet, "d_pj_%d.png", 1, 5);

using Steps = eng::ActionList;

// One way across the dish and back, repeated forever by the caller.
Steps jumpAcross(float dx, float seconds, bool flip) {
    // The second jump takes back the first, for example 300 and then -300, so the endless loop
    // does not drift out of the dish.
    Steps steps;
    if (flip) steps.push_back(eng::FlipX::create(true));
    steps.push_back(eng::JumpBy::create(seconds, {dx, 0}, 50, 3));
    if (flip) steps.push_back(eng::FlipX::create(false));
    steps.push_back(eng::JumpBy::create(seconds, {-dx, 0}, 50, 3));
    return steps;
}
Steps germ1() { return jumpAcross(300, 3, true); }
Steps germ2() {
    return {eng::MoveBy::create(1, {-200, 0}), eng::FlipX::create(true), eng::MoveBy::create(1, {200, 0}),
            eng::FlipX::create(false)};
}
// No steps: this germ stays in its place and only plays its frames.
Steps germ3() { return {}; }
Steps germ4() { return jumpAcross(300, 5, false); }
Steps germ5() {
    return {eng::FlipX::create(false), eng::MoveBy::create(1, {0, -300}), eng::FlipX::create(true),
            eng::MoveBy::create(1, {0, 300})};
}

// The movement is a function rather than a ready list, so each dialog gets newly made actions for
// its own germs.
struct GermRow {
    const char* node;
    const char* frames;
    float frameTime;
    Steps (*movement)();
};
// kGerms sizes this table and is also the number of kills needed to win. A further germ needs a
// row here, a larger kGerms, and its own panel and splat frame.
constexpr std::array<GermRow, UIShaJun::kGerms> kGermRows = {{
    {"xijun1", "d_xijun1_%d.png", 0.12f, germ1},
    {"xijun2", "d_xijun2_%d.png", 0.1f, germ2},
    {"xijun3", "d_xijun3_%d.png", 0.12f, germ3},
    {"xijun4", "d_xijun4_%d.png", 0.12f, germ4},
    {"xijun5", "d_xijun5_%d.png", 0.1f, germ5},
}};

std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// The number after "Panel_XJ_", or 0 when there is none.
int panelNumber(const std::string& name) {
    // The name must start with the prefix, which onTouchEvent has tested; a shorter name would put
    // this pointer past its end.
    const char* digits = name.c_str() + std::char_traits<char>::length(kPanelPrefix);
    char* end = nullptr;
    long n = std::strtol(digits, &end, 10);
    // "Panel_XJ_3" gives 3, while "Panel_XJ_" has no digits and "Panel_XJ_3a" has a rest, so both
    // give 0. Zero is free to mean no number because real ones start at 1.
    return end != digits && *end == '\0' && n > 0 && n < 1000 ? static_cast<int>(n) : 0;
}
}  // namespace

void UIShaJun::onCreate(void*) {
    callback_ = nullptr;
    killed_ = 0;
    target_ = kGerms;
    dead_.clear();
    flight_.reopen();
    initLayer();
    createInAnimate();
    createFramAnimate();
}

void UIShaJun::initLayer() {
    layout_ = LoadUIFile(kLayout, true);
    if (!layout_) return;
    addChild(layout_);
    if (auto* title = layout_->findWithByName<eng::ui::TextBMFont>("Text_Title"))
        title->setString(LocaLanguage::getInstance()->getLocaText("ShaJun_Title"));
}

void UIShaJun::onDestroy() {
    PlumeHelper::removeOnePlistFile("PenWu");
    PlumeHelper::removeOnePlistFile("Dialog");
}

void UIShaJun::createInAnimate() { flight_.popIn(layout_); }

void UIShaJun::createFramAnimate() {
    if (!layout_) return;
    for (const GermRow& row : kGermRows) {
        eng::Node* germ = layout_->findWithByName(row.node);
        if (!germ) continue;
        // Frames and movement run as two separate endless actions, so the length of one does not
        // bind the other.
        if (eng::Animate* frames = PlumeHelper::createAnimate(row.frames, 1, 4, row.frameTime))
            germ->runAction(eng::RepeatForever::create(frames));
        Steps steps = row.movement();
        // A germ without steps is skipped, since there is nothing to put into a sequence.
        if (!steps.empty()) germ->runAction(eng::RepeatForever::create(eng::Sequence::create(steps)));
    }
}

void UIShaJun::backKeyPressed() {
    // Once the last germ is dead the win is on its way, and the back key must not turn it into a
    // loss.
    if (killed_ < target_) createOutAnimate(0, false);
}

void UIShaJun::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* widget = dynamic_cast<eng::ui::Widget*>(sender);
    if (!widget) return;
    if (name == "Button_Close") onCloseButton(widget);
    else if (name.rfind(kPanelPrefix, 0) == 0) onGermTouched(widget, panelNumber(name));
}

void UIShaJun::onCloseButton(eng::ui::Widget* button) {
    TRMusicPlay::playButtonClickSound();
    button->setTouchEnabled(false);
    eng::WeakPtr<UIShaJun> self(this);
    PlumeHelper::pressButton(button, [self] {
        UIShaJun* dialog = self.get();
        // Tested again after the press animation, because the last germ may have died while it
        // played.
        if (dialog && dialog->killed_ < dialog->target_) dialog->createOutAnimate(0, false);
    });
}

void UIShaJun::onGermTouched(eng::Node* panel, int n) {
    // Two fingers can end on one germ in the same frame; each germ dies once, and none once
    // the dialog is on its way out.
    if (flight_.isClosing() || n == 0 || !dead_.insert(n).second) return;
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(panel)) widget->setTouchEnabled(false);
    // The touch panel is a child of the germ it belongs to, so the parent is what has to vanish.
    eng::Node* germ = panel->getParent();
    if (!germ) return;
    germ->setOpacity(0);
    // Stopping the loops also freezes the germ's position, which createDieAnimate reads to place
    // the splat.
    germ->stopAllActions();
    createDieAnimate(germ, n);
}

void UIShaJun::createDieAnimate(eng::Node* germ, int n) {
    // Counted before the splat is made, so a kill counts even when its picture cannot be created.
    ++killed_;
    if (eng::Node* dish = germ->getParent()) {
        if (eng::Sprite* splat = eng::Sprite::createWithSpriteFrameName(numbered("d_pj_%d.png", n))) {
            splat->setPosition(germ->getPosition());
            splat->setScale(0);
            splat->setOpacity(0);
            // The splat is a sibling of the germ, so it shares its coordinates but not its opacity
            // of 0.
            dish->addChild(splat);
            // Both tracks start together: the splat swells within 0.1 s, begins to fade at 0.5 s
            // and is gone at 1 s, before the win is announced.
            splat->runAction(eng::Spawn::create(
                {eng::Spawn::create({eng::ScaleTo::create(0.1f, 1.25f), eng::FadeTo::create(0.1f, 200)}),
                 eng::Sequence::create({eng::DelayTime::create(0.5f), eng::FadeTo::create(0.5f, 0)})}));
        }
    }
    TRMusicPlay::playXiJunSound(static_cast<int>(ToolHelper::getRandom_int(1, 7)));
    // Only the kill that brings killed_ to target_ goes on, so the win is scheduled once.
    if (killed_ < target_) return;
    eng::WeakPtr<UIShaJun> self(this);
    // The wait of 2 s leaves time to see the last splat fade. By then the dialog may be gone,
    // hence the weak pointer.
    runAction(eng::Sequence::create({eng::DelayTime::create(kWinDelay), eng::CallFunc::create([self] {
                                         if (UIShaJun* dialog = self.get()) dialog->onWon();
                                     })}));
}

void UIShaJun::onWon() {
    TRMusicPlay::playEffect1Sound();
    if (eng::Node* area = layout_ ? layout_->findWithByName("Sprite_Jun") : nullptr) {
        if (auto* sparkle = eng::ParticleSystemQuad::create(kWinParticle)) {
            sparkle->setRandomSeed(ToolHelper::getRandom_int(0, 0x7fffffff));
            // The middle of the area in its own space, because the sparkle is added as its child.
            sparkle->setPosition(area->getContentSize().width / 2, area->getContentSize().height / 2);
            area->addChild(sparkle, 10);
        }
    }
    // The same delay is passed on to the close, so that the sparkle has time to be seen.
    createOutAnimate(kWinDelay, true);
}

void UIShaJun::createOutAnimate(float delay, bool result) {
    // The first way out wins: a close during the win's wait, or a second press, reports nothing more.
    flight_.close(this, layout_, {delay, kShrink}, [this, result] {
        // The copy keeps the function whole while it runs, even if the call replaces the member.
        // An empty callback is skipped and the dialog still goes.
        ResultCallback callback = callback_;
        if (callback) callback(result);
        // Removal comes last: it may destroy the dialog, and nothing may touch its members after
        // that.
        removeFromParentAndCleanup(true);
    });
}
