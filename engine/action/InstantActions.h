#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create() { return createRef<Show>(); }
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create() { return createRef<Hide>(); }
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override { return Show::create(); }
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create() { return createRef<ToggleVisibility>(); }
    bool init() { return true; }
    void update(float t) override;
    ToggleVisibility* clone() const override { return create(); }
    ToggleVisibility* reverse() const override { return create(); }
};

// Puts the node at a point.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position) { return createRef<Place>(position); }
    bool init(const Vec2& position) {
        position_ = position;
        return true;
    }
    void update(float t) override;
    Place* clone() const override { return create(position_); }

private:
    Vec2 position_;
};

// Takes the node out of its parent (with clean-up by default, which stops its actions). The
// action manager keeps the node alive until the step is over, so nothing runs on a dead node.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true) { return createRef<RemoveSelf>(cleanup); }
    bool init(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }
    void update(float t) override;
    RemoveSelf* clone() const override { return create(cleanup_); }

private:
    bool cleanup_ = true;
};

}  // namespace eng
