/*
 * Animates a dialog's frame in and out and makes sure that its closing starts once. flyIn leaves
 * behind the start point and a flag, and close reads both to choose between flying back and
 * shrinking in place. The removal or callback is the last step of the closing action, so it waits
 * for the animation.
 */
#include "game/frame/DialogFlight.h"

#include "engine/action/Actions.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/BaseNode.h"
#include "game/services/PlumeHelper.h"

namespace {
constexpr unsigned char kShadeOpacity = 180;

eng::Node* frameOf(BaseNode* layout) { return layout ? layout->findWithByName("Sprite_Kuang") : nullptr; }
eng::Node* shadeOf(BaseNode* layout) { return layout ? layout->findWithByName("Panel_Parent") : nullptr; }
}  // namespace

void DialogFlight::popIn(BaseNode* layout) {
    eng::Node* frame = frameOf(layout);
    if (!frame) return;
    // ScaleTo starts from the current scale, so the frame has to be at zero first.
    frame->setScale(0);
    frame->runAction(eng::Sequence::create({eng::ScaleTo::create(0.25f, 1.0f), PlumeHelper::createReboundAnimate()}));
}

void DialogFlight::flyIn(BaseNode* layout, eng::Vec2 from, std::optional<eng::Vec2> to) {
    origin_ = from;
    flewIn_ = true;
    eng::Node* frame = frameOf(layout);
    if (!frame || !frame->getParent()) return;
    eng::Node* space = frame->getParent();
    // Read before the frame is moved to its start, or the flight would end where it began. Both
    // points are converted because positions count in the parent's space.
    eng::Vec2 target = to ? space->convertToNodeSpace(*to) : frame->getPosition();
    const float seconds = kFlySeconds;
    frame->setPosition(space->convertToNodeSpace(from));
    frame->runAction(eng::Sequence::create(
        {eng::EaseExponentialIn::create(eng::Spawn::create({eng::ScaleTo::create(seconds, 1.0f), eng::MoveTo::create(seconds, target)})),
         PlumeHelper::createReboundAnimate()}));
    if (eng::Node* shade = shadeOf(layout)) shade->runAction(eng::EaseExponentialIn::create(eng::FadeTo::create(seconds, kShadeOpacity)));
}

bool DialogFlight::close(BaseLayer* dialog, BaseNode* layout) { return close(dialog, layout, Close{}, nullptr); }

bool DialogFlight::close(BaseLayer* dialog, BaseNode* layout, Close how, std::function<void()> done) {
    if (closing_) return false;
    closing_ = true;
    // The dialog may be gone before the action ends; the weak pointer then turns finish into a
    // no-op.
    eng::WeakPtr<BaseLayer> weak(dialog);
    auto finish = [weak, done = std::move(done)] {
        BaseLayer* alive = weak.get();
        if (!alive) return;
        // The callback may drop the last other reference to the dialog.
        eng::RefPtr<BaseLayer> keep(alive);
        // A callback replaces the removal, so a caller that passes one has to take the dialog away
        // itself.
        if (done) done();
        else alive->removeFromParentAndCleanup(true);
    };
    eng::Node* frame = frameOf(layout);
    // Without a parent there is no space to convert the origin into, so a detached frame counts as
    // none.
    if (frame && !frame->getParent()) frame = nullptr;
    eng::ActionList steps;
    if (how.delay > 0) steps.push_back(eng::DelayTime::create(how.delay));
    if (frame) {
        // An entrance still running would keep scaling the frame up against the shrink.
        frame->stopAllActions();
        eng::ActionInterval* shrink = eng::ScaleTo::create(how.seconds, 0.0f);
        if (flewIn_)
            shrink = eng::Spawn::create({shrink, eng::MoveTo::create(how.seconds, frame->getParent()->convertToNodeSpace(origin_))});
        steps.push_back(eng::EaseExponentialIn::create(shrink));
    }
    // Reached with neither a frame nor a delay: finish runs inside this call, and the dialog may
    // be gone when it returns.
    if (steps.empty()) {
        finish();
        return true;
    }
    // Runs after the delay and the shrink: with a delay of 1 and 0.5 seconds that is 1.5 s in.
    // Without a frame the dialog itself runs the wait.
    steps.push_back(eng::CallFunc::create(std::move(finish)));
    (frame ? frame : static_cast<eng::Node*>(dialog))->runAction(eng::Sequence::create(steps));
    // popIn never touches the shade, so it is faded just for a frame that flew in.
    if (eng::Node* shade = flewIn_ && frame ? shadeOf(layout) : nullptr) {
        shade->stopAllActions();
        shade->runAction(eng::EaseExponentialIn::create(eng::FadeTo::create(how.seconds, 0)));
    }
    return true;
}
