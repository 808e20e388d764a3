/*
 * A ball sprite that stores its heading and speed for its owner to read and change, and that tells
 * a delegate when its closing shrink has ended.
 */
#pragma once

#include <cstdint>

#include "engine/scene/Sprite.h"

class miniKrakoutBallObj;

class miniKrakoutBallDeleage {
public:
    virtual ~miniKrakoutBallDeleage() = default;
    // Called at the end of the shrink, while the ball is still attached to its parent.
    virtual void onBallDestoryed(miniKrakoutBallObj* ball) = 0;
};

// A Krakout ball: direction in degrees (0 right, 90 up) and speed in pixels per second.
class miniKrakoutBallObj : public eng::Sprite {
public:
    static constexpr float kBaseSpeed = 350;
    static constexpr float kMaxSpeed = 500;
    static constexpr float kSpeedStep = 50;

    static miniKrakoutBallObj* create(eng::Vec2 position, float speed, float angle) {
        return eng::createRef<miniKrakoutBallObj>(position, speed, angle);
    }
    bool init(eng::Vec2 position, float speed, float angle);
    using eng::Sprite::init;

    virtual miniKrakoutBallDeleage* getDelegate() const { return delegate_; }
    virtual void setDelegate(miniKrakoutBallDeleage* delegate) { delegate_ = delegate; }
    virtual int16_t getState() const { return state_; }
    virtual void setState(int16_t state) { state_ = state; }

    float getAngle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    void speedUp();
    void resetSpeed();
    void ballDestory();
    void ballDestoryed();

protected:
    miniKrakoutBallObj() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    // Not owned: it must outlive the ball or be set to null, because ballDestoryed calls it after
    // the shrink.
    miniKrakoutBallDeleage* delegate_ = nullptr;
    float angle_ = 0;
    float speed_ = kBaseSpeed;
    // 0 from creation and 1 once ballDestory has begun, which lets callers tell a vanishing ball
    // from a live one.
    int16_t state_ = 0;
};
