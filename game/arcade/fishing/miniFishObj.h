#pragma once

#include <cstdint>

#include "engine/scene/Sprite.h"
#include "game/arcade/miniObjInfos.h"

class miniFishObj;

class miniFishObjDeleage {
public:
    virtual ~miniFishObjDeleage() = default;
    virtual void onCatchFishObj(miniFishObj* fish) = 0;
    virtual void onObjDisappeared(miniFishObj* fish) = 0;
};

// One fish of a kind from the level data: it swims across (or shows up in place) and leaves,
// unless the hook takes it first.
class miniFishObj : public eng::Sprite {
public:
    enum State : int16_t { FREE = 0, HOOKED = 1, GONE = 2 };

    // The kind's fish, placed and moving in an area of the given width.
    static miniFishObj* create(miniObjFishingInfo* kind, float areaWidth) {
        return eng::createRef<miniFishObj>(kind, areaWidth);
    }
    bool init(miniObjFishingInfo* kind, float areaWidth);
    using eng::Sprite::init;

    virtual miniFishObjDeleage* getDelegate() const { return delegate_; }
    virtual void setDelegate(miniFishObjDeleage* delegate) { delegate_ = delegate; }
    virtual miniObjFishingInfo* getFishInfo() const { return kind_; }
    virtual void setFishInfo(miniObjFishingInfo* kind) { kind_ = kind; }
    virtual int16_t getState() const { return state_; }
    virtual void setState(int16_t state) { state_ = state; }
    virtual float getMoveSpeed() const { return moveSpeed_; }
    virtual void setMoveSpeed(float speed) { moveSpeed_ = speed; }
    virtual eng::Vec2 getTagPos() const { return tagPos_; }
    virtual void setTagPos(eng::Vec2 p) { tagPos_ = p; }

    void fishCaught();
    void fishDisappeared();

    // Seconds to swim from x0 to x1 at speed × percent / 100; a kind without speed still moves.
    static float swimSeconds(float x0, float x1, int16_t speed, int percent);

protected:
    miniFishObj() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    void showInPlace();
    void swimAcross(float areaWidth);

    miniFishObjDeleage* delegate_ = nullptr;
    miniObjFishingInfo* kind_ = nullptr;
    int16_t state_ = FREE;
    float moveSpeed_ = 0;
    eng::Vec2 tagPos_;
};
