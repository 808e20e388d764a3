/*
 * Plays the patient's emotions on one timeline and keeps blinking, eyeball movement and false
 * lashes in step with them. An emotion goes through play(), which first ends the running blink and
 * then records the emotion, so that onAnimationDone() can choose what follows. normal() and
 * smile() start the blink loop again afterwards. While the eyes are held stretched, the emotion
 * calls return at once until restore() lifts that state.
 */
#include "game/treatment/EyesFace.h"

#include "engine/action/Actions.h"
#include "engine/ui/ActionTimeline.h"
#include "game/services/ToolHelper.h"
#include "game/treatment/UIEyes.h"

namespace {
constexpr float kFearSeconds = 1.0f;
constexpr float kLeftEyeballFactorY = 0.025f;
constexpr float kRightEyeballFactorY = 0.022f;
constexpr float kEyeballFactorX = 0.01f;
}  // namespace

void EyesFace::setTimeline(eng::ui::ActionTimeline* timeline) {
    timeline_ = timeline;
    if (timeline_) timeline_->setLastFrameCallFunc([this] { onAnimationDone(); });
}

void EyesFace::findParts() {
    eyeballLeft_ = scene_->findInRole("eyeball_left");
    eyeballRight_ = scene_->findInRole("eyeball_right");
    // The positions found in the layout become the homes, so this has to run before an eyeball
    // moves; otherwise a shifted place would be kept as home.
    if (eyeballLeft_) eyeballLeftHome_ = eyeballLeft_->getPosition();
    if (eyeballRight_) eyeballRightHome_ = eyeballRight_->getPosition();
    eyesOpen_ = scene_->findInRole("role_eyes_open");
    eyesBlink_ = scene_->findInRole("Eyes_Blink");
    for (const char* name : {"eyeball_left", "eyeball_right", "role_eyes_open", "Eyes_Blink"})
        if (scene_->getRoleLayout() && !scene_->findInRole(name)) scene_->logMissing("the patient layout", name);
}

bool EyesFace::areEyesClosed() const { return eyesBlink_ && eyesBlink_->isVisible(); }

void EyesFace::fixEyeballsAtHome() {
    lensesIn_ = true;
    for (eng::Node* eyeball : {eyeballLeft_, eyeballRight_}) eyeball->stopAllActions();
    eyeballLeft_->setPosition(eyeballLeftHome_);
    if (eyeballRight_) eyeballRight_->setPosition(eyeballRightHome_);
}

void EyesFace::stopBlink() {
    if (eyesBlink_) eyesBlink_->stopAllActions();
    // The fear lock lives only as long as its timer on the blink node.
    fearLock_ = false;
    setEyesClosed(false);
}

void EyesFace::setEyesClosed(bool closed) {
    if (eyesBlink_) eyesBlink_->setVisible(closed);
    if (eyesOpen_) eyesOpen_->setVisible(!closed);
    // The lashes follow the open eyes: they vanish for the 0.2 seconds of a blink and stay hidden
    // while the eyes are stretched.
    scene_->makeup().showFalseLashes(!closed && !stretched_);
}

void EyesFace::play(const char* animation, bool loop, int emotion) {
    stopBlink();
    emotion_ = emotion;
    if (timeline_) timeline_->play(animation, loop);
}

void EyesFace::normal() {
    if (stretched_) return;
    play("idle", false, IDLE);
    blink();
}

void EyesFace::smile() {
    if (stretched_) return;
    play("smile", false, SMILE);
    blink();
}

void EyesFace::fear() {
    if (stretched_) return;
    play("fear", false, FEAR);
    // play() clears the lock through stopBlink(), so it has to be set after that call.
    fearLock_ = true;
    if (!eyesBlink_) return;
    eyesBlink_->runAction(eng::Sequence::create({eng::DelayTime::create(kFearSeconds), eng::CallFunc::create([this] {
        fearLock_ = false;
        normal();
    })}));
}

void EyesFace::cry(bool start) {
    if (stretched_ || !start) return;
    play("cry", true, CRY);
}

void EyesFace::unhappy() {
    if (stretched_) return;
    play("unhappy", false, UNHAPPY);
}

void EyesFace::onAnimationDone() {
    if (emotion_ == UNHAPPY || emotion_ == RESTORING) {
        normal();
    } else if (emotion_ == STRETCHING) {
        // KEPT_STRETCHED matches neither branch here, so the holding loop is not cut short when
        // its own last frame is reported.
        emotion_ = KEPT_STRETCHED;
        if (timeline_) timeline_->play("keepstretch", true);
    }
}

void EyesFace::blink() {
    if (stretched_ || !eyesBlink_) return;
    eyesBlink_->stopAllActions();
    setEyesClosed(false);
    // A draw of 350 waits 3.5 seconds, one of 700 waits 7. The last step calls blink() again for a
    // new wait, so the loop runs until the node's actions are stopped.
    float wait = static_cast<float>(ToolHelper::getRandom_int(350, 700)) / 100.0f;
    eyesBlink_->runAction(eng::Sequence::create({eng::DelayTime::create(wait),
                                                 eng::CallFunc::create([this] { setEyesClosed(true); }),
                                                 eng::DelayTime::create(0.2f),
                                                 eng::CallFunc::create([this] { setEyesClosed(false); }),
                                                 eng::CallFunc::create([this] { blink(); })}));
}

void EyesFace::followFinger(eng::Vec2 point) {
    if (fearLock_ || lensesIn_) return;
    auto follow = [point](eng::Node* eyeball, eng::Vec2 home, float factorY) {
        if (!eyeball) return;
        eng::Vec2 world = eyeball->getWorldPosition();
        // The offset is added to the home, not to the current place, so repeated calls do not add
        // up. A finger 200 right of and 100 above the eyeballs puts the left one 2 right and 2.5
        // up from home, the right one 2 right and 2.2 up.
        eyeball->setPosition(home + eng::Vec2{(point.x - world.x) * kEyeballFactorX, (point.y - world.y) * factorY});
    };
    follow(eyeballLeft_, eyeballLeftHome_, kLeftEyeballFactorY);
    follow(eyeballRight_, eyeballRightHome_, kRightEyeballFactorY);
}

void EyesFace::eyeballsHome() {
    auto back = [](eng::Node* eyeball, eng::Vec2 home) {
        if (!eyeball) return;
        eyeball->stopAllActions();
        // The speed is constant at 30 units a second: an eyeball 6 units from home takes 0.2
        // seconds.
        float seconds = eyeball->getPosition().distance(home) / 30.0f;
        eyeball->runAction(eng::MoveTo::create(seconds, home));
    };
    back(eyeballLeft_, eyeballLeftHome_);
    back(eyeballRight_, eyeballRightHome_);
}

void EyesFace::stretch() {
    play("stretcheyes", false, STRETCHING);
    // Set after play(), whose stopBlink() shows the lashes while the flag is still false; the next
    // line hides them again.
    stretched_ = true;
    scene_->makeup().showFalseLashes(false);
    scene_->problems().onEyesStretched(scene_->toolBar().currentToolId());
}

void EyesFace::restore() {
    play("restoreeyes", false, RESTORING);
    // normal() returns early while this flag is set, so it must be down before the restore
    // animation ends and onAnimationDone() calls normal().
    stretched_ = false;
    scene_->makeup().showFalseLashes(eyesOpen_ == nullptr || eyesOpen_->isVisible());
    scene_->problems().onEyesRestored(scene_->toolBar().currentToolId());
}
