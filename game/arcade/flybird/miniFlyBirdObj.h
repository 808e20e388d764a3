/*
 * Defines a sprite with a type and a state, and the interface through which it reports a hit. The
 * state goes from FLYING to HIT in onEatObj() and to FINISHED when the effect ends; the holder
 * polls it to learn when the object can be removed.
 */
#pragma once

#include <cstdint>

#include "engine/scene/Sprite.h"

class miniFlyBirdObj;

class miniFlyBirdObjDeleage {
public:
    virtual ~miniFlyBirdObjDeleage() = default;
    virtual void onEatTagObj(miniFlyBirdObj* object) = 0;
};

// A coin (spinning) or a bomb drifting towards the bird; the bird touching it plays its hit.
class miniFlyBirdObj : public eng::Sprite {
public:
    enum Type : int16_t { COIN = 0, BOMB = 1 };
    enum State : int16_t { FLYING = 0, HIT = 1, FINISHED = 2 };

    static miniFlyBirdObj* create(int16_t type, eng::Vec2 position) {
        return eng::createRef<miniFlyBirdObj>(type, position);
    }
    bool init(int16_t type, eng::Vec2 position);
    using eng::Sprite::init;

    virtual miniFlyBirdObjDeleage* getDelegate() const { return delegate_; }
    virtual void setDelegate(miniFlyBirdObjDeleage* delegate) { delegate_ = delegate; }
    virtual int16_t getObjType() const { return type_; }
    // Changes the value alone; picture and size were chosen in init().
    virtual void setObjType(int16_t type) { type_ = type; }
    virtual int16_t getState() const { return state_; }
    virtual void setState(int16_t state) { state_ = state; }

    void onEatObj();
    void onFinished() { state_ = FINISHED; }

protected:
    miniFlyBirdObj() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    // Not owned: the delegate has to stay alive for as long as the object can be hit.
    miniFlyBirdObjDeleage* delegate_ = nullptr;
    int16_t type_ = COIN;
    int16_t state_ = FLYING;
};
