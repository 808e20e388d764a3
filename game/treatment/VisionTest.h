#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Sprite.h"

class UIEyes;
namespace eng {
class Event;
class Touch;
}  // namespace eng

// The vision test: after the test frame has been put on, a bar of five trial lenses comes
// down and a chart shows how sharp the patient sees; the right lens is found for each eye in
// turn, then the test frame makes way for the glasses.
class VisionTest {
public:
    explicit VisionTest(UIEyes* scene) : scene_(scene) {}

    // Lowers the tool bar and brings the lens bar and the chart in.
    void open();
    // The lens bar leaves; the test frame goes home once it is gone.
    void close();
    // Once the tested frame is home, it gives way to the glasses and their picker opens.
    void swapFrameForGlassesOnceDone(int toolId);

    eng::Sprite* lensBar() const { return subBar_.get(); }
    eng::Sprite* chart() const { return chart_.get(); }
    eng::Sprite* fittedLens(int eye) const { return fittedLenses_[eye ? 1 : 0].get(); }
    const std::vector<eng::RefPtr<eng::Sprite>>& trialLenses() const { return trialLenses_; }
    int rightLens() const { return rightLens_; }
    int currentLens() const { return currentLens_; }
    int eyesTested() const { return eyesTested_; }
    bool isComplete() const { return complete_; }
    bool isFitting() const { return fitting_; }

private:
    void placeTrialLenses();
    // Starts the next eye (a new right lens is drawn) or, after both, ends the test.
    void nextEye();
    void showChart();
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void fitLens();
    void onFitting();
    void onRightLens();
    void onWrongLens();
    void onClosed();
    eng::Vec2 lensDestination() const;

    UIEyes* scene_;
    eng::RefPtr<eng::Sprite> subBar_;
    std::vector<eng::RefPtr<eng::Sprite>> trialLenses_;
    eng::RefPtr<eng::Sprite> pickedLens_;
    eng::RefPtr<eng::Sprite> lensCopy_;
    eng::RefPtr<eng::Sprite> chart_;
    eng::RefPtr<eng::Sprite> fittedLenses_[2];
    eng::Vec2 lensOffset_;
    int rightLens_ = 1;
    int currentLens_ = -1;
    int eyesTested_ = 0;
    bool fitting_ = false;
    bool complete_ = false;
};
