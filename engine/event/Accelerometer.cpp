/*
 * Keeps the latest tilt and sends it to the dispatcher at a steady rate of game time. Setting a
 * value only stores it and tells the input observer; listeners hear it when update, run by the
 * scheduler while enabled, finds an interval has passed.
 */
#include "engine/event/Accelerometer.h"

#include <algorithm>
#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/event/InputObserver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace eng {
namespace {
// Absorbs float rounding so that six frames of 1/60 s make one reading of 0.1 s.
constexpr float kIntervalSlack = 1e-5f;
}  // namespace

Accelerometer* Accelerometer::getInstance() { return Director::getInstance()->getEventDispatcher()->getAccelerometer(); }

Accelerometer::Accelerometer(EventDispatcher* dispatcher) : dispatcher_(dispatcher) {}

// The scheduled callback captures this object, so it must be unregistered before the object goes.
Accelerometer::~Accelerometer() { setAccelerometerEnabled(false); }

void Accelerometer::setAccelerometerEnabled(bool enabled) {
    if (enabled == isAccelerometerEnabled()) return;
    if (enabled) {
        scheduler_ = Director::getInstance()->getScheduler();
        scheduler_->scheduleUpdate([this](float dt) { update(dt); }, this, 0, false);
        sinceReading_ = 0;
    } else {
        scheduler_->unscheduleUpdate(this);
        scheduler_ = nullptr;
    }
}

// Negative values become 0, which sends a reading on every update.
void Accelerometer::setAccelerometerInterval(float seconds) { interval_ = std::max(0.0f, seconds); }

void Accelerometer::setAcceleration(double x, double y, double z) {
    if (InputObserver* observer = dispatcher_ ? dispatcher_->getInputObserver() : nullptr)
        observer->tiltCameIn(x, y, z);
    current_.x = x;
    current_.y = y;
    current_.z = z;
}

void Accelerometer::update(float dt) {
    clock_ += dt;
    sinceReading_ += dt;
    // The remainder carries over to keep the rate: with an interval of 0.1, a frame of 0.25 sends
    // one reading and leaves about 0.05.
    if (sinceReading_ + kIntervalSlack < interval_) return;
    // One reading per frame at most; a long frame does not send a burst.
    sinceReading_ = interval_ > 0 ? std::fmod(sinceReading_ + kIntervalSlack, interval_) : 0;
    current_.timestamp = clock_;
    dispatcher_->dispatchAcceleration(current_);
}

}  // namespace eng
