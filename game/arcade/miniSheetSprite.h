#pragma once

#include <string>
#include <vector>

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

// Sprites and animations from the frames of a loaded sheet. A missing frame gives an empty
// sprite of the size the art is drawn at, so a game without its sheet still plays.
namespace miniSheetSprite {
inline eng::Sprite* create(const std::string& frame, eng::Size fallback) {
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        return eng::Sprite::createWithSpriteFrame(f);
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setContentSize(fallback);
    return sprite;
}

inline void show(eng::Sprite* sprite, const std::string& frame) {
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        sprite->setSpriteFrame(f);
}

// The frames pattern % first..last (printf-style, one int), each shown for delay seconds.
inline eng::Animation* animation(const char* pattern, int first, int last, float delay, unsigned loops = 1) {
    std::vector<eng::SpriteFrame*> frames;
    char name[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) frames.push_back(f);
    }
    return eng::Animation::createWithSpriteFrames(frames, delay, loops);
}

// Plays the animation on the sprite for ever; an animation without frames plays nothing.
inline void loopForever(eng::Sprite* sprite, eng::Animation* animation) {
    if (animation->getFrames().empty()) return;
    sprite->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}
}  // namespace miniSheetSprite
