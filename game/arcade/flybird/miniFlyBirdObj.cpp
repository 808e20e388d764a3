/*
 * Shows a coin or a bomb and plays its effect when the bird touches it. init() picks the picture,
 * and onEatObj() tells the delegate, then runs an effect whose last step marks the object
 * finished. Removing it from the scene is left to whoever holds it.
 */
#include "game/arcade/flybird/miniFlyBirdObj.h"

#include "engine/action/Actions.h"
#include "game/arcade/miniSheetSprite.h"
#include "game/arcade/miniSound.h"

bool miniFlyBirdObj::init(int16_t type, eng::Vec2 position) {
    if (!eng::Sprite::init()) return false;
    type_ = type;
    state_ = FLYING;
    if (type == BOMB) {
        setContentSize({72, 72});
        miniSheetSprite::show(this, "mini_fb_elm_bomb_0.png");
    } else {
        setContentSize({64, 64});
        miniSheetSprite::show(this, "mini_fb_elm_coin_0.png");
        miniSheetSprite::loopForever(this, miniSheetSprite::animation("mini_fb_elm_coin_%d.png", 0, 3, 0.15f));
    }
    setPosition(position);
    return true;
}

void miniFlyBirdObj::onEatObj() {
    // An object already hit stays within reach for several frames, so this test keeps it from
    // counting twice.
    if (state_ != FLYING) return;
    // The delegate is told while the state is still FLYING and before the effect changes scale and
    // opacity.
    if (delegate_) delegate_->onEatTagObj(this);
    state_ = HIT;
    stopAllActions();
    auto* done = eng::CallFunc::create([this] { onFinished(); });
    if (type_ == BOMB) {
        miniSound::getInstance()->playGameSound("mini_se_explode");
        miniSheetSprite::show(this, "mini_fb_elm_bombexp_0.png");
        setScale(0.3f);
        // The burst grows to double size and shrinks again, 0.4 s in all, before onFinished()
        // runs.
        runAction(eng::Sequence::create({eng::Spawn::create({eng::FadeIn::create(0.2f), eng::ScaleTo::create(0.2f, 2.0f)}),
                                         eng::Spawn::create({eng::FadeOut::create(0.2f), eng::ScaleTo::create(0.2f, 0.3f)}),
                                         done}));
    } else {
        miniSound::getInstance()->playGameSound("mini_se_bingo");
        runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::FadeOut::create(0.3f), eng::ScaleTo::create(0.3f, 0.1f)}), done}));
    }
}
