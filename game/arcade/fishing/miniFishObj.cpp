/*
 * Carries one fish from its appearance to its removal. init starts either a fade in place or a
 * swim across, and both end in fishDisappeared, as does a catch through fishCaught. The kind
 * record is shared with the code that adds fish: onScreen is raised while the fish exists, and
 * leaving lowers it and restarts the countdown.
 */
#include "game/arcade/fishing/miniFishObj.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "game/arcade/miniGameUtils.h"
#include "game/arcade/miniSheetSprite.h"

namespace {
constexpr eng::Size kFishSize{100, 70};
}

bool miniFishObj::init(miniObjFishingInfo* kind, float areaWidth) {
    if (!eng::Sprite::init() || !kind) return false;
    kind_ = kind;
    state_ = FREE;
    kind->onScreen = 1;
    moveSpeed_ = kind->speed * 0.2f;
    setContentSize(kFishSize);
    miniSheetSprite::show(this, kind->normalImage);
    if (kind->moveType == 1) showInPlace();
    else swimAcross(areaWidth);
    return true;
}

void miniFishObj::showInPlace() {
    setPosition(static_cast<float>(miniGameUtils::getRandomInt(0, 400) + 120), kind_->posY);
    setOpacity(0);
    float stay = static_cast<float>(miniGameUtils::getRandomInt(150, 400)) / 100.0f;
    runAction(eng::Sequence::create({eng::FadeIn::create(1), eng::DelayTime::create(stay), eng::FadeOut::create(1),
                                     eng::CallFunc::create([this] { fishDisappeared(); })}));
}

float miniFishObj::swimSeconds(float x0, float x1, int16_t speed, int percent) {
    // A kind with no speed in the data would never arrive: it drifts at 1 px/s instead.
    float pace = std::max(1.0f, static_cast<float>(speed) * static_cast<float>(percent) / 100.0f);
    // From -120 to 740 at speed 100 and 100 percent, the swim takes 860 / 100 = 8.6 s.
    return std::fabs(x1 - x0) / pace;
}

void miniFishObj::swimAcross(float areaWidth) {
    float w = getContentSize().width;
    // Extra distance beyond the edge at the start, which varies when the fish comes into view.
    int c = miniGameUtils::getRandomInt(0, 50);
    float x0, x1;
    if (miniGameUtils::getRandomBool(50)) {
        x0 = -w - static_cast<float>(c);
        x1 = areaWidth + w;
        setFlippedX(true);
    } else {
        x0 = areaWidth + w + static_cast<float>(c);
        x1 = -w;
    }
    setPosition(x0, kind_->posY);
    float t = swimSeconds(x0, x1, kind_->speed, miniGameUtils::getRandomInt(80, 120));
    runAction(eng::Sequence::create(
        {eng::MoveTo::create(t, {x1, static_cast<float>(kind_->posY)}), eng::CallFunc::create([this] { fishDisappeared(); })}));
}

void miniFishObj::fishCaught() {
    if (state_ != HOOKED) return;
    stopAllActions();
    miniSheetSprite::show(this, kind_->caughtImage);
    runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 0), eng::CallFunc::create([this] { fishDisappeared(); })}));
    // Told at once, while the fish still hangs in the scene, so the delegate can read its place.
    if (delegate_) delegate_->onCatchFishObj(this);
}

void miniFishObj::fishDisappeared() {
    // Lengthens the wait by the drawn percentage: an interval of 5 with a draw of 10 gives 5.5.
    kind_->nextInterval = kind_->addInterval * (1 + static_cast<float>(miniGameUtils::getRandomInt(0, 20)) / 100.0f);
    kind_->countdown = kind_->nextInterval;
    kind_->onScreen = 0;
    state_ = GONE;
    // Keeps the fish alive to the end of this method, since the delegate and the parent may both
    // drop their references.
    eng::RefPtr<miniFishObj> self(this);
    if (delegate_) delegate_->onObjDisappeared(this);
    removeFromParentAndCleanup(true);
}
