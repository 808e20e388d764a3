#pragma once

#include "engine/base/Types.h"

class UIEyes;
namespace eng {
class Node;
namespace ui {
class ActionTimeline;
}
}  // namespace eng

// The patient's face: emotions from the patient timeline, blinking, eyeballs that follow the
// finger, and holding the eyes wide open for the tools that need it.
class EyesFace {
public:
    enum Emotion { IDLE = 0, FEAR, CRY, SMILE, UNHAPPY, STRETCHING, RESTORING, KEPT_STRETCHED };

    explicit EyesFace(UIEyes* scene) : scene_(scene) {}

    // The patient timeline; its last frame ends the emotion that plays.
    void setTimeline(eng::ui::ActionTimeline* timeline);
    // Finds the eyeballs and eye pictures in the patient layout.
    void findParts();

    void normal();
    void smile();
    void fear();
    void cry(bool start);
    void unhappy();
    void stretch();
    void restore();

    void followFinger(eng::Vec2 point);
    void eyeballsHome();
    // Coloured lenses hold the eyeballs at home for the rest of the visit.
    void fixEyeballsAtHome();

    int emotion() const { return emotion_; }
    bool isStretched() const { return stretched_; }
    bool isFearLocked() const { return fearLock_; }
    bool areEyesClosed() const;
    eng::Node* eyeball(int side) const { return side ? eyeballRight_ : eyeballLeft_; }
    eng::Vec2 eyeballHome(int side) const { return side ? eyeballRightHome_ : eyeballLeftHome_; }
    eng::Node* openEyes() const { return eyesOpen_; }

private:
    void stopBlink();
    void setEyesClosed(bool closed);
    void play(const char* animation, bool loop, int emotion);
    void onAnimationDone();
    void blink();

    UIEyes* scene_;
    eng::ui::ActionTimeline* timeline_ = nullptr;  // owned by the action manager
    eng::Node* eyeballLeft_ = nullptr;
    eng::Node* eyeballRight_ = nullptr;
    eng::Vec2 eyeballLeftHome_;
    eng::Vec2 eyeballRightHome_;
    eng::Node* eyesBlink_ = nullptr;
    eng::Node* eyesOpen_ = nullptr;
    int emotion_ = IDLE;
    bool stretched_ = false;
    bool fearLock_ = false;
    bool lensesIn_ = false;
};
