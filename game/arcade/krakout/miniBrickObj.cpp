/*
 * Takes a brick from its growing entrance through hits to its shrinking end. The delegate hears of
 * the end twice, when the break starts and when the animation is over, and in between state_ is 1.
 */
#include "game/arcade/krakout/miniBrickObj.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/arcade/miniSound.h"

namespace {
constexpr float kBrickWidth = 50, kBrickHeight = 25;
}

std::string miniBrickObj::frameName(int16_t type) {
    char name[32];
    std::snprintf(name, sizeof name, "mini_kk_brick0%d_0.png", type);
    return name;
}

bool miniBrickObj::init(int16_t type, eng::Vec2 position) {
    if (!eng::Sprite::init()) return false;
    setBrickType(type);
    setPosition(position);
    setScale(0);
    runAction(eng::ScaleTo::create(0.3f, 1));
    return true;
}

void miniBrickObj::setBrickType(int16_t type) {
    type_ = type;
    // Without its sheet the brick keeps its cell's size so the physics stays the same.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName(type)))
        setSpriteFrame(frame);
    else
        setContentSize({kBrickWidth, kBrickHeight});
}

// Each non-zero call adds another mark as a child, so it is meant to be called once per brick.
void miniBrickObj::setRewardItem(int16_t item) {
    reward_ = item;
    if (item == 0) return;
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("mini_kk_gifticon_0.png");
    eng::Sprite* mark = frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
    mark->setPosition(40, 10);
    addChild(mark, 9);
}

// Dents an iron brick without scoring; the next hit breaks it. A caller that uses brickBreak
// directly skips the dent.
void miniBrickObj::onBallHitted() {
    if (type_ == kIron) {
        miniSound::getInstance()->playGameSound("mini_se_iron");
        setBrickType(6);
        return;
    }
    brickBreak();
}

void miniBrickObj::brickBreak() {
    // A brick can be hit again during its 0.3 second animation; this lets it report its break only
    // once.
    if (state_ != 0) return;
    state_ = 1;
    stopAllActions();
    runAction(eng::Sequence::create({eng::Spawn::create({eng::ScaleTo::create(0.3f, 0), eng::FadeOut::create(0.3f)}),
                                     eng::CallFunc::create([this] { brickDestoryed(); })}));
    if (delegate_) delegate_->onBreakTagBrick(this);
}

void miniBrickObj::brickDestoryed() {
    // The delegate and the parent may both drop their references below; this one keeps the brick
    // alive until the end.
    eng::RefPtr<miniBrickObj> keep(this);
    if (delegate_) delegate_->onBrickDestoryed(this);
    removeFromParentAndCleanup(true);
}
