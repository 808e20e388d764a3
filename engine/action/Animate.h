#pragma once

#include <cstddef>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

class Animation;
class SpriteFrame;

// Plays an animation's frames on a sprite, each for its share of the delays, loop after
// loop. A frame shows on the step that reaches its start time. When the animation asks for
// it, the sprite gets back the frame it had once the action stops. Other nodes are left alone.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate();
    ~Animate() override;

    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    Animate* reverse() const override;
    Animation* getAnimation() const { return animation_; }

private:
    // Index of the frame showing at progress t.
    size_t frameAt(float t) const;

    RefPtr<Animation> animation_;
    // Delay units elapsed before each frame starts, within one loop.
    std::vector<float> starts_;
    float unitsPerLoop_ = 0;
    RefPtr<SpriteFrame> originalFrame_;
    size_t shown_ = 0;
    bool anyShown_ = false;
};

}  // namespace eng
