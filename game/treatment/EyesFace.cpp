// The patient's face: emotions from the patient timeline, blinking, eyeballs that follow
// the finger, and holding the eyes wide open for the tools that need it.
#include "engine/action/Actions.h"
#include "engine/ui/ActionTimeline.h"
#include "game/services/ToolHelper.h"
#include "game/treatment/DiseaseTable.h"
#include "game/treatment/UIEyes.h"

namespace {
constexpr float kFearSeconds = 1.0f;
constexpr float kLeftEyeballFactorY = 0.025f;
constexpr float kRightEyeballFactorY = 0.022f;
constexpr float kEyeballFactorX = 0.01f;
}  // namespace

void UIEyes::initEyeBallPos() {
    eyeballLeft_ = findInRole("eyeball_left");
    eyeballRight_ = findInRole("eyeball_right");
    if (eyeballLeft_) eyeballLeftHome_ = eyeballLeft_->getPosition();
    if (eyeballRight_) eyeballRightHome_ = eyeballRight_->getPosition();
    eyesOpen_ = findInRole("role_eyes_open");
    eyesBlink_ = findInRole("Eyes_Blink");
    for (const char* name : {"eyeball_left", "eyeball_right", "role_eyes_open", "Eyes_Blink"})
        if (roleLayout_ && !findInRole(name)) logMissing("the patient layout", name);
}

void UIEyes::stopBlink() {
    if (eyesBlink_) eyesBlink_->stopAllActions();
    // The fear lock lives only as long as its timer on the blink node.
    fearLock_ = false;
    setEyesClosed(false);
}

void UIEyes::setEyesClosed(bool closed) {
    if (eyesBlink_) eyesBlink_->setVisible(closed);
    if (eyesOpen_) eyesOpen_->setVisible(!closed);
    showFalseLashes(!closed && !eyesStretched_);
}

void UIEyes::playEmotion(const char* animation, bool loop, int emotion) {
    stopBlink();
    emotion_ = emotion;
    if (roleTimeline_) roleTimeline_->play(animation, loop);
}

void UIEyes::createRoleNormalAnimate() {
    if (eyesStretched_) return;
    playEmotion("idle", false, IDLE);
    onRoleBlinkAction();
}

void UIEyes::createRoleSmileAnimate() {
    if (eyesStretched_) return;
    playEmotion("smile", false, SMILE);
    onRoleBlinkAction();
}

void UIEyes::createRoleFearAnimate() {
    if (eyesStretched_) return;
    playEmotion("fear", false, FEAR);
    fearLock_ = true;
    if (!eyesBlink_) return;
    eyesBlink_->runAction(eng::Sequence::create({eng::DelayTime::create(kFearSeconds), eng::CallFunc::create([this] {
        fearLock_ = false;
        createRoleNormalAnimate();
    })}));
}

void UIEyes::createRoleCryAnimate(bool play) {
    if (eyesStretched_ || !play) return;
    playEmotion("cry", true, CRY);
}

void UIEyes::createRoleUnhappyAnimate() {
    if (eyesStretched_) return;
    playEmotion("unhappy", false, UNHAPPY);
}

void UIEyes::onEmotionAnimatePlayDone() {
    if (emotion_ == UNHAPPY || emotion_ == RESTORING) {
        createRoleNormalAnimate();
    } else if (emotion_ == STRETCHING) {
        emotion_ = KEPT_STRETCHED;
        if (roleTimeline_) roleTimeline_->play("keepstretch", true);
    }
}

void UIEyes::onRoleBlinkAction() {
    if (eyesStretched_ || !eyesBlink_) return;
    eyesBlink_->stopAllActions();
    setEyesClosed(false);
    float wait = static_cast<float>(ToolHelper::getRandom_int(350, 700)) / 100.0f;
    eyesBlink_->runAction(eng::Sequence::create({eng::DelayTime::create(wait),
                                                 eng::CallFunc::create([this] { setEyesClosed(true); }),
                                                 eng::DelayTime::create(0.2f),
                                                 eng::CallFunc::create([this] { setEyesClosed(false); }),
                                                 eng::CallFunc::create([this] { onRoleBlinkAction(); })}));
}

void UIEyes::updateEyeBallMovePos(eng::Vec2 point) {
    if (fearLock_ || lensesIn_) return;
    auto follow = [point](eng::Node* eyeball, eng::Vec2 home, float factorY) {
        if (!eyeball) return;
        eng::Vec2 world = eyeball->getWorldPosition();
        eyeball->setPosition(home + eng::Vec2{(point.x - world.x) * kEyeballFactorX, (point.y - world.y) * factorY});
    };
    follow(eyeballLeft_, eyeballLeftHome_, kLeftEyeballFactorY);
    follow(eyeballRight_, eyeballRightHome_, kRightEyeballFactorY);
}

void UIEyes::resetEyeBallPos() {
    auto back = [](eng::Node* eyeball, eng::Vec2 home) {
        if (!eyeball) return;
        eyeball->stopAllActions();
        float seconds = eyeball->getPosition().distance(home) / 30.0f;
        eyeball->runAction(eng::MoveTo::create(seconds, home));
    };
    back(eyeballLeft_, eyeballLeftHome_);
    back(eyeballRight_, eyeballRightHome_);
}

void UIEyes::stretchEyes() {
    playEmotion("stretcheyes", false, STRETCHING);
    eyesStretched_ = true;
    showFalseLashes(false);
    for (const DiseaseRow& row : DiseaseTable::rows())
        if (eng::Node* node = row.hiddenWhileStretched ? getDiseaseNode(row.id) : nullptr) node->setVisible(false);
    if (eng::Node* node = getDiseaseNode(currentPropId_)) {
        node->stopAllActions();
        node->setOpacity(0);
        node->setVisible(true);
        node->runAction(eng::EaseIn::create(eng::FadeIn::create(0.8f), 2.0f));
    }
    if (currentPropId_ == 10) startGermPopUps();
}

void UIEyes::restoreEyes() {
    playEmotion("restoreeyes", false, RESTORING);
    eyesStretched_ = false;
    showFalseLashes(eyesOpen_ == nullptr || eyesOpen_->isVisible());
    if (eng::Node* node = getDiseaseNode(currentPropId_)) node->setVisible(false);
    for (const DiseaseRow& row : DiseaseTable::rows())
        if (eng::Node* node = row.hiddenWhileStretched ? getDiseaseNode(row.id) : nullptr) node->setVisible(true);
}
