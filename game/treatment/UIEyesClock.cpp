// The clock shown while a tool is held on the eyes for a while: five seconds of ticking.
#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/services/TRMusicPlay.h"
#include "game/treatment/UIEyes.h"

namespace {
constexpr const char* kDialogSheet = "ImgRes/Dialog.plist";
ENG_ASSET_FRAMES(kClockFrames, kDialogSheet, "pub_clock_bg.png", "pub_clock_1.png", "pub_clock_2.png", "pub_clock_3.png");

// The anchor is the point of the sprite that lies on the pivot and about which it turns. Returns
// null without adding anything if the frame cannot be made.
eng::Sprite* hand(const std::string& frame, eng::Vec2 anchor, eng::Vec2 at, eng::Node* face, int z) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    face->addChild(sprite, z);
    return sprite;
}
}  // namespace

void UIEyes::showClockAnimate() {
    if (!roleLayout_) return;
    // The sheet has to be in the cache before sprites are created by frame name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kDialogSheet);
    eng::Sprite* face = eng::Sprite::createWithSpriteFrameName(kClockFrames[0]);
    if (!face) return;
    face->setName("Clock_Face");
    // Lets the hands fade together with the face, which alone runs the fade.
    face->setCascadeOpacityEnabled(true);
    face->setPosition(500, 360);
    face->setOpacity(0);
    roleLayout_->addChild(face);
    // The hands turn about a point 10 below the middle: a face of 200 by 200 gives (100, 90).
    eng::Vec2 pivot{face->getContentSize().width * 0.5f, face->getContentSize().height * 0.5f - 10};
    if (eng::Sprite* minute = hand(kClockFrames[2], {0.15f, 0.5f}, pivot, face, 1))
        minute->runAction(eng::RotateBy::create(5.0f, 150));
    if (eng::Sprite* second = hand(kClockFrames[3], {0.5f, 0.1f}, pivot, face, 2)) {
        auto tick = [] { TRMusicPlay::playClockTickSound(); };
        // Two half turns of 0.5 seconds make one turn per second with two ticks, so five repeats
        // last 5 seconds and tick ten times.
        second->runAction(eng::Repeat::create(
            eng::Sequence::create({eng::RotateBy::create(0.5f, 180), eng::CallFunc::create(tick), eng::RotateBy::create(0.5f, 180),
                                   eng::CallFunc::create(tick)}),
            5));
    }
    // Depth 3 puts this above both hands, covering the point where they meet.
    hand(kClockFrames[1], {0.5f, 0.5f}, pivot, face, 3);
    // 0.5 + 4 + 0.5 seconds matches the 5 seconds of the hands; removing the face takes them
    // along.
    face->runAction(eng::Sequence::create(
        {eng::FadeIn::create(0.5f), eng::DelayTime::create(4.0f), eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
}
