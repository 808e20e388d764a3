/*
 * Carries tasks from posting threads to the thread that calls runPending, in posting order,
 * through one vector guarded by a mutex.
 */
#include "engine/base/MainThreadQueue.h"

namespace eng {
namespace {
MainThreadQueue* gOverride = nullptr;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> tasks;
    {
        // Only the swap is locked: the mutex is not recursive, so a task that posts would deadlock
        // if tasks ran under it.
        std::lock_guard<std::mutex> lock(mutex_);
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
}

void MainThreadQueue::clear() {
    // Declared before the lock, so it is destroyed after the unlock and a task's destructor may
    // use the queue.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(tasks_);
}

bool MainThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.empty();
}

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue queue;
    return queue;
}

MainThreadQueue* mainThreadQueue() { return gOverride ? gOverride : &MainThreadQueue::shared(); }

void setMainThreadQueue(MainThreadQueue* queue) { gOverride = queue; }

}  // namespace eng
