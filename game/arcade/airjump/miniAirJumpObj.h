/*
 * Declares the bounce item and the callback it hands its hit to, so the receiver decides on score
 * and movement while the item keeps its own type and state.
 */
#pragma once

#include <cstdint>

#include "engine/scene/Sprite.h"

class miniAirJumpObj;

class miniAirJumpObjDeleage {
public:
    virtual ~miniAirJumpObjDeleage() = default;
    virtual void onEatTagObj(miniAirJumpObj* item) = 0;
};

// A floating item the climber bounces off: a star (hop), a big gem (hop) or a rocket.
class miniAirJumpObj : public eng::Sprite {
public:
    enum Type : int16_t { STAR = 0, GEM = 1, ROCKET = 2 };
    // onEatObj moves WAITING to HIT, and the end of the fade moves HIT to FINISHED.
    enum State : int16_t { WAITING = 0, HIT = 1, FINISHED = 2 };

    static miniAirJumpObj* create(int16_t type, eng::Vec2 position) {
        return eng::createRef<miniAirJumpObj>(type, position);
    }
    bool init(int16_t type, eng::Vec2 position);
    using eng::Sprite::init;

    virtual miniAirJumpObjDeleage* getDelegate() const { return delegate_; }
    virtual void setDelegate(miniAirJumpObjDeleage* delegate) { delegate_ = delegate; }
    virtual int16_t getObjType() const { return type_; }
    virtual void setObjType(int16_t type) { type_ = type; }
    virtual int16_t getState() const { return state_; }
    virtual void setState(int16_t state) { state_ = state; }

    void onEatObj();
    void onFinished() { state_ = FINISHED; }

    // Gem 100, rocket 50, and 10 for a star or an unknown type.
    static int pointsOf(int16_t type) { return type == GEM ? 100 : type == ROCKET ? 50 : 10; }

protected:
    miniAirJumpObj() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    // Plain pointer, not owned: the delegate must outlive the item's last hit or be cleared first;
    // null means hits go unreported.
    miniAirJumpObjDeleage* delegate_ = nullptr;
    int16_t type_ = STAR;
    int16_t state_ = WAITING;
};
