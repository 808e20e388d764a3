/*
 * Gives a bounce item its looping look and plays its single hit, which tells the delegate, shrinks
 * and fades the item and leaves it FINISHED for its holder to remove.
 */
#include "game/arcade/airjump/miniAirJumpObj.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "game/arcade/miniSheetSprite.h"
#include "game/arcade/miniSound.h"

bool miniAirJumpObj::init(int16_t type, eng::Vec2 position) {
    if (!eng::Sprite::init()) return false;
    type_ = type;
    state_ = WAITING;
    setContentSize({80, 80});
    // Types outside the table look like the star (and score like it).
    int look = std::clamp<int>(type, STAR, ROCKET) + 1;
    char pattern[40], first[40];
    // The doubled percent sign survives this print, so type 1 gives mini_aj_elem2_n_%d.png, a
    // pattern still open for the frame number.
    std::snprintf(pattern, sizeof pattern, "mini_aj_elem%d_n_%%d.png", look);
    std::snprintf(first, sizeof first, pattern, 0);
    miniSheetSprite::show(this, first);
    miniSheetSprite::loopForever(this, miniSheetSprite::animation(pattern, 0, 3, 0.15f));
    setPosition(position);
    return true;
}

void miniAirJumpObj::onEatObj() {
    // A second hit during the 0.3 second fade is dropped here, so an item scores once.
    if (state_ != WAITING) return;
    if (delegate_) delegate_->onEatTagObj(this);
    state_ = HIT;
    stopAllActions();
    miniSound::getInstance()->playGameSound("mini_se_bingo");
    runAction(eng::Sequence::create({eng::Spawn::create({eng::FadeOut::create(0.3f), eng::ScaleTo::create(0.3f, 0.1f)}),
                                     eng::CallFunc::create([this] { onFinished(); })}));
}
