#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Tasks that worker threads hand to the main thread. Any thread posts; the main thread runs
// what was posted so far once a frame (the director's scheduler drains shared()).
class MainThreadQueue {
public:
    void post(std::function<void()> task);
    // Main thread. Tasks posted while these run wait for the next call.
    void runPending();
    void clear();
    bool empty() const;

    // The queue the running director drains every frame.
    static MainThreadQueue& shared();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

// Where the platform's workers (HTTP, content update) post their results: the override when
// one is set, else MainThreadQueue::shared(). Call on the main thread and hand the pointer on.
MainThreadQueue* mainThreadQueue();
// Tests that run without a director pass the queue of their own scheduler; null undoes it.
void setMainThreadQueue(MainThreadQueue* queue);

}  // namespace eng
