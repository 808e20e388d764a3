#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Mirrors a sprite horizontally (or undoes it); does nothing on other nodes.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped) { return createRef<FlipX>(flipped); }
    bool init(bool flipped) {
        flipped_ = flipped;
        return true;
    }
    void update(float t) override;
    FlipX* clone() const override { return create(flipped_); }
    FlipX* reverse() const override { return create(!flipped_); }

private:
    bool flipped_ = false;
};

// Mirrors a sprite vertically (or undoes it); does nothing on other nodes.
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped) { return createRef<FlipY>(flipped); }
    bool init(bool flipped) {
        flipped_ = flipped;
        return true;
    }
    void update(float t) override;
    FlipY* clone() const override { return create(flipped_); }
    FlipY* reverse() const override { return create(!flipped_); }

private:
    bool flipped_ = false;
};

}  // namespace eng
