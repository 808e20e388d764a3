#pragma once

#include "engine/event/Event.h"

namespace eng {

class EventDispatcher;
class Scheduler;

// The device's tilt, as a settable source: the desktop backend sets it from the arrow keys,
// automation scripts with `tilt`. While enabled it sends the current value to acceleration
// listeners once per interval of game time, driven by the director's scheduler, so headless
// runs hear it too.
class Accelerometer {
public:
    // The running director's accelerometer.
    static Accelerometer* getInstance();

    explicit Accelerometer(EventDispatcher* dispatcher);
    ~Accelerometer();
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return scheduler_ != nullptr; }
    // Seconds between readings; the default sends one every frame at 60 frames a second.
    void setAccelerometerInterval(float seconds);
    float getAccelerometerInterval() const { return interval_; }

    // In g; the next reading carries it.
    void setAcceleration(double x, double y, double z);
    const Acceleration& getAcceleration() const { return current_; }

    // Advances the interval clock; the scheduler calls it every frame while enabled.
    void update(float dt);

private:
    EventDispatcher* dispatcher_;
    // The scheduler this is registered with while enabled, so that it unregisters there.
    Scheduler* scheduler_ = nullptr;
    Acceleration current_;
    float interval_ = 1.0f / 60.0f;
    float sinceReading_ = 0;
    double clock_ = 0;
};

}  // namespace eng
