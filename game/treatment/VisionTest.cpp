/*
 * Runs the eye test as a chain of timed actions on a bar of lenses, a chart and a dragged copy of
 * one lens. open() builds the bar and chart and listens for touches; a release sends the copy to
 * the eye, where onFitting() compares its number with the drawn one. A wrong lens flies back to
 * the bar, a right one stays and nextEye() moves on, until the second success leads to close() and
 * onClosed(). fitting_ locks out touches from the release until the verdict has played out.
 * eyesTested_ selects the offsets, the chart position and the slot of the fitted lens.
 */
#include "game/treatment/VisionTest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/services/TRMusicPlay.h"
#include "game/makeup/MakeupPickerTable.h"
#include "game/services/ToolHelper.h"
#include "game/treatment/DiseaseTable.h"
#include "game/treatment/UIEyes.h"

namespace {
constexpr const char* kMakeupSheet = "ImgRes/Makeup.plist";
constexpr const char* kDialogSheet = "ImgRes/Dialog.plist";
// Flight times are distance divided by this speed, so a lens 240 units away needs half a second.
constexpr float kLensSpeed = 480.0f;
constexpr float kLensRestScale = 0.65f;
// Also the last index of kChartFrames, so having no lens shows the same frame as the worst
// possible one.
constexpr int kBlurWithoutLens = 4;
const eng::Vec2 kSubBarHome{320, 180};
const eng::Vec2 kSubBarAway{320, -120};

ENG_ASSET_FRAMES(kSubBarFrames, kMakeupSheet, "dj_yj_db.png");
ENG_ASSET_FRAME_RANGE(kTrialLensFrames, kMakeupSheet, "dj_yj_%d.png", 1, 5);
ENG_ASSET_FRAME_RANGE(kChartFrames, kMakeupSheet, "dj_slb_%d.png", 0, 4);
ENG_ASSET_FRAMES(kCrossFrames, kDialogSheet, "public_x.png");

struct EyeStep { eng::Vec2 lensOffset; eng::Vec2 chartFrom; eng::Vec2 chartTo; };
// Per eye: where its lens sits from the test frame, and where the chart reads beside it.
constexpr EyeStep kEyeSteps[] = {
    {{118, -13}, {-140, 560}, {160, 560}},
    {{-121, -14}, {0, 0}, {480, 560}},
};
const eng::Vec2 kChartGone{940, 560};

bool isVisionTestTool(int id) { return DiseaseTable::special(id).ending == Ending::VisionTest; }
}  // namespace

void VisionTest::open() {
    auto* frames = eng::SpriteFrameCache::getInstance();
    // Both sheets must be loaded before sprites are created from their frame names, here and later
    // for the lenses and the cross.
    frames->addSpriteFramesWithFile(kMakeupSheet);
    frames->addSpriteFramesWithFile(kDialogSheet);
    if (subBar_) subBar_->removeFromParent();
    subBar_ = eng::Sprite::createWithSpriteFrameName(kSubBarFrames[0]);
    eng::Node* bar = scene_->findInRole("Prop_Bar");
    // Without a lens bar or its parent no test can run, so the tool goes home before the tool bar
    // has been lowered.
    if (!subBar_ || !bar) {
        subBar_.reset();
        return scene_->toolBar().sendHome();
    }
    subBar_->setName("Sub_Prop_Bar");
    subBar_->setPosition(kSubBarAway);
    bar->addChild(subBar_.get(), 1);
    scene_->toolBar().lower();
    subBar_->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::MoveTo::create(0.5f, kSubBarHome)}));

    eyesTested_ = 0;
    complete_ = false;
    if (chart_) chart_->removeFromParent();
    if ((chart_ = eng::Sprite::createWithSpriteFrameName(kChartFrames[kBlurWithoutLens]))) {
        chart_->setName("Vision_Chart");
        chart_->setScale(1.4f);
        scene_->addChild(chart_.get(), 5);
    }
    // The order matters: the lenses need the bar, and nextEye() moves the chart and sets its first
    // picture.
    placeTrialLenses();
    nextEye();

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch is treated as a release, so the copy is fitted rather than left hanging
    // where the finger was.
    listener->onTouchCancelled = listener->onTouchEnded;
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, subBar_.get());
}

void VisionTest::placeTrialLenses() {
    trialLenses_.clear();
    eng::Size size = subBar_->getContentSize();
    for (int i = 1; i <= static_cast<int>(kTrialLensFrames.size()); ++i) {
        eng::Sprite* lens = eng::Sprite::createWithSpriteFrameName(kTrialLensFrames[i - 1]);
        if (!lens) continue;
        lens->setAnchorPoint({0.406f, 0.5f});
        lens->setScale(kLensRestScale);
        // The tag is the lens number, 1 to 5, which the copy inherits and onFitting() compares
        // with rightLens_.
        lens->setTag(i);
        lens->setName("Lens_" + std::to_string(i));
        // Lenses stand 115 apart: the first lies 235 left of the bar's middle, the third 5 left
        // and the fifth 225 right. The place follows from the number, so a lens that could not be
        // created leaves a gap.
        lens->setPosition(size.width * 0.5f - 230 + 115 * (i - 1) - 5, size.height * 0.5f);
        subBar_->addChild(lens);
        trialLenses_.emplace_back(lens);
    }
}

// Expects eyesTested_ to be raised already: 0 and 1 set up an eye, 2 ends the test. The end also
// runs through the code below, which sends the chart off to kChartGone.
void VisionTest::nextEye() {
    scene_->face().normal();
    currentLens_ = -1;
    eng::Vec2 chartTo = kChartGone;
    if (eyesTested_ < 2) {
        const EyeStep& step = kEyeSteps[eyesTested_];
        lensOffset_ = step.lensOffset;
        chartTo = step.chartTo;
        // Only the first eye places the chart; for the second it slides on from where it stands.
        if (eyesTested_ == 0 && chart_) chart_->setPosition(step.chartFrom);
    } else {
        // Set before close(), because swapFrameForGlassesOnceDone() does nothing until the test
        // counts as complete.
        complete_ = true;
        float away[] = {400, -400};
        for (int eye = 0; eye < 2; ++eye) {
            if (!fittedLenses_[eye]) continue;
            fittedLenses_[eye]->runAction(
                eng::Sequence::create({eng::MoveBy::create(0.4f, {away[eye], 0}), eng::RemoveSelf::create()}));
            fittedLenses_[eye].reset();
        }
        close();
    }
    rightLens_ = ToolHelper::getRandom_int(1, 5);
    if (chart_) {
        chart_->stopAllActions();
        chart_->runAction(eng::MoveTo::create(0.8f, chartTo));
    }
    showChart();
}

void VisionTest::showChart() {
    if (!chart_) return;
    // The blur is how far the lens is from the right one: with 2 right, lens 5 shows frame 3 and
    // lens 2 shows frame 0. Both numbers lie between 1 and 5, so the index stays within 0 to 4.
    int blur = currentLens_ < 0 ? kBlurWithoutLens : std::min(kBlurWithoutLens, std::abs(rightLens_ - currentLens_));
    chart_->setSpriteFrame(kChartFrames[blur]);
}

// Lens touches -------------------------------------------------------------------------

bool VisionTest::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (scene_->isResultShown() || fitting_ || !subBar_) return false;
    pickedLens_.reset();
    for (auto& lens : trialLenses_) {
        if (!lens->isVisible() || !lens->getParent()) continue;
        // The bounding box is in the parent's space, so the touch has to be converted into that
        // space first.
        if (lens->getBoundingBox().containsPoint(lens->getParent()->convertToNodeSpace(touch->getLocation()))) {
            pickedLens_ = lens;
            break;
        }
    }
    if (!pickedLens_) return false;
    if (lensCopy_) lensCopy_->removeFromParent();
    pickedLens_->setVisible(false);
    lensCopy_ = eng::Sprite::createWithSpriteFrame(pickedLens_->getSpriteFrame());
    if (!lensCopy_) return false;
    lensCopy_->setName("Lens_Copy");
    lensCopy_->setTag(pickedLens_->getTag());
    lensCopy_->setAnchorPoint(pickedLens_->getAnchorPoint());
    // The original hangs in the bar but the copy in the scene, so the position goes through world
    // coordinates. Drawn at 6, the copy passes over the chart at 5.
    lensCopy_->setPosition(scene_->convertToNodeSpace(pickedLens_->getWorldPosition()));
    lensCopy_->setScale(kLensRestScale);
    lensCopy_->setVisible(true);
    scene_->addChild(lensCopy_.get(), 6);
    lensCopy_->runAction(eng::ScaleTo::create(0.3f, 1.3f));
    return true;
}

void VisionTest::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (scene_->isResultShown() || fitting_ || !lensCopy_) return;
    lensCopy_->setPosition(scene_->convertToNodeSpace(touch->getLocation()));
}

// The release point is not tested: wherever the finger lifts, the lens flies to the eye.
void VisionTest::onTouchEnded(eng::Touch*, eng::Event*) {
    if (scene_->isResultShown() || fitting_ || !lensCopy_) return;
    fitLens();
}

// Fitting ------------------------------------------------------------------------------

eng::Vec2 VisionTest::lensDestination() const {
    eng::Node* frameCopy = scene_->toolBar().heldCopy();
    eng::Vec2 frame = frameCopy ? frameCopy->getWorldPosition() : scene_->eyesWorldPos();
    return frame + lensOffset_;
}

void VisionTest::fitLens() {
    // Without a lens in hand or a chart to read there is nothing to judge, and a fit that
    // could never end would hold the bar for good.
    if (fitting_ || !lensCopy_ || !chart_) return;
    // Holds until the lens is accepted for the first eye, a wrong one is back in the bar, or
    // close() runs.
    fitting_ = true;
    eng::Vec2 to = lensDestination();
    float seconds = to.distance(lensCopy_->getWorldPosition()) / kLensSpeed;
    lensCopy_->stopAllActions();
    lensCopy_->runAction(eng::Sequence::create(
        {eng::EaseExponentialOut::create(eng::MoveTo::create(seconds, scene_->convertToNodeSpace(to))), eng::RotateBy::create(0.2f, 30),
         eng::RotateBy::create(0.4f, -30), eng::CallFunc::create([this] { onFitting(); }),
         eng::RotateBy::create(0.4f, 30), eng::RotateBy::create(0.2f, -30)}));
}

void VisionTest::onFitting() {
    if (!lensCopy_) return;
    currentLens_ = lensCopy_->getTag();
    showChart();
    // Ends the sequence of fitLens() from inside its own callback, so no leftover turn runs beside
    // the actions started next.
    lensCopy_->stopAllActions();
    lensCopy_->setRotation(0);
    if (currentLens_ == rightLens_) onRightLens();
    else onWrongLens();
}

// The local reference keeps the lens alive for the delayed steps, since lensCopy_ is cleared on
// the way.
void VisionTest::onRightLens() {
    eng::RefPtr<eng::Sprite> lens = lensCopy_;
    lens->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::CallFunc::create([this, lens] {
             scene_->face().smile();
             eng::Size size = lens->getContentSize();
             EyeProblems::playCureEffect(lens.get(), 9, {size.width * 0.5f, size.height * 0.5f}, size.width, size.height);
         }),
         eng::DelayTime::create(2.0f), eng::CallFunc::create([this, lens] {
             lens->setLocalZOrder(4);
             lens->setName(eyesTested_ ? "Lens_Fitted_2" : "Lens_Fitted_1");
             // eyesTested_ still names the eye just solved: 0 fills the first slot, 1 the second.
             // It is raised only after this, right before nextEye() reads it.
             fittedLenses_[eyesTested_ ? 1 : 0] = lens;
             lensCopy_.reset();
             // After the first eye the lens returns to the bar, as it may be drawn again for the
             // second. After the second eye the bar leaves, so nothing is put back.
             if (eyesTested_ == 0) {
                 fitting_ = false;
                 if (eng::Sprite* picked = pickedLens_.get()) {
                     picked->setVisible(true);
                     picked->setScale(0);
                     picked->runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.0f), eng::ScaleTo::create(0.1f, kLensRestScale)}));
                 }
             }
             ++eyesTested_;
             nextEye();
         })}));
}

// Shows the cross after half a second, then 1.5 seconds later blurs the chart again and flies the
// lens home. The target is worked out up front, so the cross appears where the lens was sent.
void VisionTest::onWrongLens() {
    eng::RefPtr<eng::Sprite> lens = lensCopy_;
    eng::Vec2 crossAt = scene_->convertToNodeSpace(lensDestination());
    lens->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::CallFunc::create([this, crossAt] {
             scene_->face().unhappy();
             TRMusicPlay::playSelErrorSound();
             if (eng::Sprite* cross = eng::Sprite::createWithSpriteFrameName(kCrossFrames[0])) {
                 cross->setName("Lens_Wrong");
                 cross->setPosition(crossAt);
                 cross->setScale(1.5f);
                 scene_->addChild(cross, 10);
                 cross->runAction(eng::Sequence::create({eng::Blink::create(1.0f, 2), eng::RemoveSelf::create()}));
             }
         }),
         eng::DelayTime::create(1.5f), eng::CallFunc::create([this, lens] {
             currentLens_ = -1;
             showChart();
             eng::Sprite* picked = pickedLens_.get();
             // Without an original to return to, the lens stays in place: the distance is zero,
             // and so is the flight time.
             eng::Vec2 home = picked ? picked->getWorldPosition() : lens->getWorldPosition();
             float seconds = home.distance(lens->getWorldPosition()) / kLensSpeed;
             lens->runAction(eng::Sequence::create(
                 {eng::EaseBackOut::create(eng::MoveTo::create(seconds, scene_->convertToNodeSpace(home))), eng::CallFunc::create([this, lens] {
                      lens->removeFromParent();
                      if (lensCopy_ == lens) lensCopy_.reset();
                      if (pickedLens_) pickedLens_->setVisible(true);
                      // Touches open again only on landing; an earlier pick would replace
                      // pickedLens_ while this lens still needs it to find its original.
                      fitting_ = false;
                  })}));
         })}));
}

// The bar going away -------------------------------------------------------------------

void VisionTest::close() {
    fitting_ = false;
    // With the list empty, onTouchBegan() finds nothing to pick while the bar slides out.
    trialLenses_.clear();
    if (!subBar_) return onClosed();
    // Drops an entrance that may still be running, which would otherwise pull the bar back towards
    // its home position.
    subBar_->stopAllActions();
    subBar_->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.5f, kSubBarAway), eng::CallFunc::create([this] { onClosed(); })}));
}

void VisionTest::onClosed() {
    if (subBar_) {
        subBar_->removeFromParent();
        subBar_.reset();
    }
    ToolBar& bar = scene_->toolBar();
    // The id is read before the tool is sent home, because it is still needed afterwards to clear
    // the matching problem. The tool bar is raised whatever tool is current, undoing the lowering
    // in open().
    int id = bar.currentToolId();
    if (isVisionTestTool(id)) {
        bar.sendHome();
        scene_->problems().forget(id);
    }
    bar.raiseAgain();
}

// Does nothing for other tools or before both eyes are solved, so an unfinished test leaves the
// frame on the bar. The frame's own visibility marks whether the swap has happened.
void VisionTest::swapFrameForGlassesOnceDone(int toolId) {
    eng::Node* panel = scene_->toolBar().panel();
    if (!isVisionTestTool(toolId) || !complete_ || !panel) return;
    eng::Node* test = panel->getChildByName("dj_pgj");
    eng::Node* glasses = panel->getChildByName("dj_yj");
    // Once swapped, later fly-backs leave the bar as it is.
    if (!test || !test->isVisible()) return;
    test->setVisible(false);
    if (glasses) glasses->setVisible(true);
    scene_->makeup().openPicker(PICKER_YANJING);
}
