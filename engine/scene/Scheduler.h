#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class MainThreadQueue;
class Ref;

// Timers, per-frame updates and tasks posted from other threads. Time moves only through
// update(dt): the window build feeds it real time, headless runs feed it a virtual clock.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    // Posted tasks go to `queue` (the director passes MainThreadQueue::shared()); without
    // one the scheduler keeps a queue of its own.
    explicit Scheduler(MainThreadQueue* queue = nullptr);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A timer fires every `interval` seconds (0: every frame) after `delay`, 1 + repeat times
    // in all. A key already scheduled for the target only has its interval updated.
    void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update: the callback receives dt every frame; lower priority runs first.
    void scheduleUpdate(const Callback& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: runs fn on the main thread during the next update().
    void performFunctionInMainThread(std::function<void()> fn);
    MainThreadQueue& getMainThreadQueue() const { return *queue_; }

    // Scales dt for everything scheduled here (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // One frame: per-frame updates, then timers, then tasks posted from other threads.
    void update(float dt);
    // Seconds that update() has moved this scheduler on (scaled), so play time: a paused
    // director does not update it.
    double getElapsedTime() const { return elapsed_; }
    // Runs the tasks posted so far (update() ends with it; a paused director calls it alone).
    void runPostedFunctions();

private:
    struct Impl;
    Impl* impl_;
    MainThreadQueue* queue_;
    bool ownsQueue_;
    float timeScale_ = 1.0f;
    double elapsed_ = 0.0;
};

// The scheduler whose performFunctionInMainThread() carries results of worker threads to the
// main thread: the director's unless one was set. Call it on the main thread.
Scheduler* mainThreadScheduler();
// Tests that run without a director pass their own scheduler (its queue becomes the one
// platform workers post to); null goes back to the director's.
void setMainThreadScheduler(Scheduler* scheduler);

}  // namespace eng
