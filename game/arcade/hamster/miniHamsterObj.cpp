/*
 * Moves one object out of its hole and back, or fades it out when it is clicked. popUp() leads to
 * disappear() by itself after a pause, while onClickObj() cuts that short; both ways end in
 * onFinished(), which tells the delegate and leaves the scene. Durations shrink as pace() grows.
 */
#include "game/arcade/hamster/miniHamsterObj.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "game/arcade/miniSheetSprite.h"
#include "game/arcade/miniSound.h"

namespace {
// Hole centres in the hole area, index col + row * 3, row 0 at the back.
constexpr float kHoles[12][2] = {{154, 530}, {320, 530}, {498, 530}, {150, 420}, {320, 420}, {502, 420},
                                 {140, 315}, {320, 315}, {510, 315}, {130, 196}, {320, 196}, {518, 196}};
static_assert(sizeof kHoles / sizeof kHoles[0] == 12);

std::string frameOf(int16_t type, const char* state) {
    char name[48];
    if (type == miniHamsterObj::CLOCK) std::snprintf(name, sizeof name, "mini_hm_timer_%s_0.png", state);
    else if (type == miniHamsterObj::BOMB) std::snprintf(name, sizeof name, "mini_hm_bomb_%s_0.png", state);
    else std::snprintf(name, sizeof name, "mini_hm_hamster%d_%s_0.png", type - 2, state);
    return name;
}
}  // namespace

eng::Vec2 miniHamsterObj::holePosition(int col, int row) {
    // Column 1, row 2 is index 7, at (320, 315). The remainder wraps larger indexes back into the
    // table.
    const float* p = kHoles[(col + row * 3) % 12];
    return {p[0], p[1]};
}

bool miniHamsterObj::init(int16_t type, int16_t col, int16_t row) {
    if (!eng::Sprite::init()) return false;
    type_ = type;
    col_ = col;
    row_ = row;
    state_ = NEW;
    setContentSize({110, 130});
    miniSheetSprite::show(this, frameOf(type, "n"));
    // For that hole the top is (320, 385) and the hidden position (320, 285).
    up_ = holePosition(col, row) + eng::Vec2(0, 70);
    down_ = up_ + eng::Vec2(0, -100);
    setPosition(down_);
    return true;
}

void miniHamsterObj::popUp() {
    state_ = UP;
    stopAllActions();
    // Used for both the rise and the pause: 0.8 s each at pace 0, 0.3 s at pace 1.
    float t = (1 - pace()) * 0.5f + 0.3f;
    runAction(eng::Sequence::create(
        {eng::MoveTo::create(t, up_), eng::DelayTime::create(t), eng::CallFunc::create([this] { disappear(); })}));
    miniSound::getInstance()->playGameSound("mini_se_move");
}

// The state stays UP while sinking, so a click can still count on the way down.
void miniHamsterObj::disappear() {
    if (state_ != UP) return;
    stopAllActions();
    runAction(eng::Sequence::create({eng::MoveTo::create((1 - pace()) * 0.4f + 0.2f, down_),
                                     eng::CallFunc::create([this] { onFinished(); })}));
}

void miniHamsterObj::onClickObj() {
    if (state_ != UP) return;
    if (delegate_) delegate_->onClickedHamsterObj(this);
    // Set after the delegate is told; later clicks during the fade are then ignored.
    state_ = GONE;
    stopAllActions();
    eng::ActionList steps;
    // Clocks have no hit picture and only fade.
    if (type_ != CLOCK) {
        eng::Animation* hit = miniSheetSprite::animation(frameOf(type_, "d").c_str(), 0, 0, 0.1f);
        if (!hit->getFrames().empty()) steps.push_back(eng::Animate::create(hit));
    }
    steps.push_back(eng::FadeOut::create((1 - pace()) * 0.2f + 0.2f));
    steps.push_back(eng::CallFunc::create([this] { onFinished(); }));
    runAction(eng::Sequence::create(steps));
}

void miniHamsterObj::onFinished() {
    state_ = GONE;
    // The delegate may drop the last reference other than the scene graph's; keep one until done.
    eng::RefPtr<miniHamsterObj> self(this);
    if (delegate_) delegate_->onObjDisappeared(this);
    removeFromParentAndCleanup(true);
}
