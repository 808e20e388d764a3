#pragma once

#include <cstdint>

#include "engine/scene/Sprite.h"

class miniBrickObj;

class miniBrickObjDeleage {
public:
    virtual ~miniBrickObjDeleage() = default;
    // The brick starts breaking.
    virtual void onBreakTagBrick(miniBrickObj* brick) = 0;
    // Its break animation is over; it leaves the field next.
    virtual void onBrickDestoryed(miniBrickObj* brick) = 0;
};

// A Krakout brick. Type 7 is iron: the first ball hit only dents it into a type-6 brick.
class miniBrickObj : public eng::Sprite {
public:
    static constexpr int16_t kIron = 7;

    static miniBrickObj* create(int16_t type, eng::Vec2 position) { return eng::createRef<miniBrickObj>(type, position); }
    bool init(int16_t type, eng::Vec2 position);
    using eng::Sprite::init;

    virtual miniBrickObjDeleage* getDelegate() const { return delegate_; }
    virtual void setDelegate(miniBrickObjDeleage* delegate) { delegate_ = delegate; }
    virtual int16_t getBrickType() const { return type_; }
    virtual void setBrickType(int16_t type);
    virtual int16_t getState() const { return state_; }
    virtual void setState(int16_t state) { state_ = state; }

    int16_t getRewardItem() const { return reward_; }
    void setRewardItem(int16_t item);
    void onBallHitted();
    void brickBreak();
    void brickDestoryed();

    static std::string frameName(int16_t type);

protected:
    miniBrickObj() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    miniBrickObjDeleage* delegate_ = nullptr;
    int16_t type_ = 1;
    int16_t state_ = 0;
    int16_t reward_ = 0;
};
