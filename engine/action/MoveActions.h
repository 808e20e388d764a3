#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

// Moves by an offset. Stackable: moves made by others meanwhile (another MoveBy, a setter)
// are kept, so several MoveBy on one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta) { return createRef<MoveBy>(duration, delta); }

    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    // Offset from the stacked start at progress t.
    virtual Vec2 offsetAt(float t) const { return delta_ * t; }

    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Moves to a point, ending exactly there.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position) { return createRef<MoveTo>(duration, position); }

    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    // Added to the straight path (JumpTo's arcs).
    virtual Vec2 liftAt(float t) const { return Vec2::ZERO; }

    Vec2 start_;
    Vec2 end_;
};

// Height of `jumps` parabolic hops at progress t.
float jumpHeightAt(float t, float height, unsigned jumps);

// Hops by an offset; stackable like MoveBy.
class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps) {
        return createRef<JumpBy>(duration, delta, height, jumps);
    }

    bool init(float duration, const Vec2& delta, float height, unsigned jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 offsetAt(float t) const override;

    float height_ = 0;
    unsigned jumps_ = 1;
};

// Hops to a point, ending exactly there.
class JumpTo : public MoveTo {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps) {
        return createRef<JumpTo>(duration, position, height, jumps);
    }

    bool init(float duration, const Vec2& position, float height, unsigned jumps);
    JumpTo* clone() const override;

protected:
    Vec2 liftAt(float t) const override { return {0, jumpHeightAt(t, height_, jumps_)}; }

    float height_ = 0;
    unsigned jumps_ = 1;
};

}  // namespace eng
