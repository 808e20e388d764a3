/*
 * Declares a timer sprite that is driven from outside: its owner sets the limits and feeds it
 * elapsed time, and the bar keeps its picture in step.
 */
#pragma once

#include "engine/scene/Sprite.h"

namespace eng {
class Label;
class ProgressTimer;
}  // namespace eng

// The count-down bar every game drains: a trough sprite with a fill bar and the seconds left.
class miniTimerBar : public eng::Sprite {
public:
    static miniTimerBar* create();

    void setMaxTime(float seconds);
    void setCurTime(float seconds);
    float getCurTime() const { return curTime_; }
    float getMaxTime() const { return maxTime_; }
    // The bar does not schedule itself. Call this with the seconds since the last call;
    // withholding the calls pauses the countdown.
    void onUpdate(float dt);
    void addTime(float seconds);
    void reduceTime(float seconds);

    eng::Label* getNumberLabel() const { return number_; }
    eng::ProgressTimer* getProgressBar() const { return bar_; }

    static constexpr const char* kBackground = "MiniGames/mini_timer01_bg.png";
    static constexpr const char* kFill = "MiniGames/mini_timer01_fg.png";

protected:
    miniTimerBar() = default;

private:
    void initTimerBar();
    void updateTimerBar();
    void showTimeChange(const char* format, float seconds, eng::Vec2 from, eng::Vec2 to);

    // Both pointers refer to children added in initTimerBar, which the node tree keeps alive.
    eng::Label* number_ = nullptr;
    eng::ProgressTimer* bar_ = nullptr;
    float maxTime_ = 0;
    float curTime_ = 0;
    // Room for any 32-bit int, whose longest text is 11 characters plus the terminator.
    char text_[16] = {};
};
