/*
 * Keeps the remaining and maximum seconds and redraws the fill and the number from them. The
 * setters, onUpdate, addTime and reduceTime all end in updateTimerBar, which holds the time
 * between zero and the maximum. Changes made by addTime and reduceTime also launch a short-lived
 * label beside the number.
 */
#include "game/arcade/miniTimerBar.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/scene/ProgressTimer.h"
#include "game/arcade/miniNumberLabels.h"

namespace {
ENG_ASSET_FILES(kTimerFiles, miniTimerBar::kBackground, miniTimerBar::kFill);
}

miniTimerBar* miniTimerBar::create() {
    // initWithFile runs the sprite's virtual init, so the bar is built after it, not inside it.
    auto* bar = new miniTimerBar();
    bar->initWithFile(kBackground);
    bar->initTimerBar();
    bar->autorelease();
    return bar;
}

void miniTimerBar::initTimerBar() {
    bar_ = eng::ProgressTimer::create(eng::Sprite::create(kFill));
    bar_->setType(eng::ProgressTimer::Type::BAR);
    bar_->setMidpoint({0, 0});
    // Only the horizontal extent follows the percentage; with the midpoint at x 0 the fill shrinks
    // towards the left edge.
    bar_->setBarChangeRate({1, 0});
    bar_->setAnchorPoint({0, 0});
    bar_->setPosition(0, 0);
    bar_->setPercentage(100);
    addChild(bar_, 1);

    number_ = miniNumberLabels::small("0");
    number_->setName("mini_timer_number");
    number_->setAnchorPoint({0.5f, 0.5f});
    // The size comes from the trough picture, which is why initWithFile must already have run.
    number_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(number_, 8);
}

void miniTimerBar::setMaxTime(float seconds) {
    maxTime_ = seconds;
    updateTimerBar();
}

// Set the maximum first: with maxTime_ still 0, setCurTime(60) is clamped to 0.
void miniTimerBar::setCurTime(float seconds) {
    curTime_ = seconds;
    updateTimerBar();
}

void miniTimerBar::onUpdate(float dt) {
    curTime_ = curTime_ > 0 ? curTime_ - dt : 0;
    updateTimerBar();
}

void miniTimerBar::updateTimerBar() {
    if (curTime_ > maxTime_) curTime_ = maxTime_;
    if (curTime_ < 0) curTime_ = 0;
    // A fraction above about 0.6 rounds up: 9.7 shows 10, 9.5 shows 9, and 0.5 already shows 0.
    std::snprintf(text_, sizeof text_, "%d", static_cast<int>(curTime_ + 0.4f));
    number_->setString(text_);
    // The test avoids dividing by zero before a maximum is set.
    bar_->setPercentage(maxTime_ > 0 ? curTime_ / maxTime_ * 100 : 0);
}

void miniTimerBar::showTimeChange(const char* format, float seconds, eng::Vec2 from, eng::Vec2 to) {
    char text[16];
    std::snprintf(text, sizeof text, format, static_cast<int>(seconds));
    eng::Label* label = miniNumberLabels::small(text);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(from);
    label->setOpacity(0);
    label->setScale(0);
    bar_->addChild(label, 9);
    // Growing and fading in run alongside the 0.5 second move; the label then fades for 0.3
    // seconds and removes itself, so no pointer to it is kept.
    label->runAction(eng::Spawn::create(
        {eng::ScaleTo::create(0.3f, 1), eng::FadeTo::create(0.3f, 199),
         eng::Sequence::create({eng::MoveTo::create(0.5f, to), eng::FadeOut::create(0.3f), eng::RemoveSelf::create()})}));
}

void miniTimerBar::addTime(float seconds) {
    curTime_ += seconds;
    if (curTime_ > maxTime_) curTime_ = maxTime_;
    eng::Vec2 at = number_->getPosition();
    // The label falls 50 units onto the number and shows the requested amount, even if the clamp
    // cut it: adding 10 at 55 of 60 shows 10 but gains 5.
    showTimeChange("<%d", seconds, at + eng::Vec2(0, 50), at);
    updateTimerBar();
}

void miniTimerBar::reduceTime(float seconds) {
    curTime_ -= seconds;
    if (curTime_ < 0) curTime_ = 0;
    eng::Vec2 at = number_->getPosition();
    showTimeChange(";%d", seconds, at, at + eng::Vec2(0, -50));
    updateTimerBar();
}
