#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <vector>

#include "engine/base/AutoreleasePool.h"

namespace eng {

namespace {

// The live count, kept per thread. One shared atomic costs a locked add on every construction
// and destruction, about 11 ns a bare counted object (half of it) and 4 ns a sprite
// (bench/base/RefBench.cpp); each thread instead writes a counter of its own with a plain add,
// and liveCount() adds them up. A thread's counter is written only by that thread; readers
// load it atomically, so no access races.
struct ThreadCount {
    std::atomic<long> live{0};
    // Registered and not yet ended: `live` is what liveCount() reads.
    bool registered = false;
    // Past this thread's exit handlers: counts go to the shared total directly.
    bool exited = false;
};
constinit thread_local ThreadCount tCount;

// Never destroyed: threads may end, and objects die, after static destruction began.
struct Counts {
    std::mutex mutex;
    std::vector<const ThreadCount*> threads;
    std::atomic<long> retired{0};  // what ended threads counted
};
Counts& counts() {
    static Counts* all = new Counts;
    return *all;
}

// Folds the thread's count into the shared total when the thread ends.
struct ThreadExit {
    ~ThreadExit() {
        Counts& all = counts();
        std::lock_guard lock(all.mutex);
        all.retired.fetch_add(tCount.live.load(std::memory_order_relaxed), std::memory_order_relaxed);
        std::erase(all.threads, &tCount);
        tCount.registered = false;
        tCount.exited = true;
    }
};
thread_local ThreadExit tExit;

__attribute__((noinline)) void countSlowly(long delta) {
    if (tCount.exited) {
        counts().retired.fetch_add(delta, std::memory_order_relaxed);
        return;
    }
    Counts& all = counts();
    {
        std::lock_guard lock(all.mutex);
        all.threads.push_back(&tCount);
    }
    (void)&tExit;  // constructs it, so that its destructor runs when this thread ends
    tCount.registered = true;
    tCount.live.store(tCount.live.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

void count(long delta) {
    ThreadCount& mine = tCount;
    if (!mine.registered) [[unlikely]]
        return countSlowly(delta);
    mine.live.store(mine.live.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

}  // namespace

Ref::Ref() { count(1); }

size_t Ref::liveCount() {
    Counts& all = counts();
    std::lock_guard lock(all.mutex);
    long live = all.retired.load(std::memory_order_relaxed);
    for (const ThreadCount* thread : all.threads) live += thread->live.load(std::memory_order_relaxed);
    return size_t(std::max(live, 0L));
}

Ref::~Ref() {
    count(-1);
    if (weak_) {
        weak_->alive = false;
        weak_->release();
    }
}

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    // No retain here: the caller's own reference passes to the pool.
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

WeakFlag* Ref::weakFlag() const {
    // Created on first use; its initial count of 1 belongs to this object and is given up in the
    // destructor.
    if (!weak_) weak_ = new WeakFlag();
    return weak_;
}

void WeakFlag::release() {
    if (--count_ == 0) delete this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

// An object added twice is released twice, so it needs a reference for each.
void AutoreleasePool::addObject(Ref* obj) { objects_.push_back(obj); }

void AutoreleasePool::clear() {
    // Releasing may destroy objects whose destructors autorelease others: swap first.
    std::vector<Ref*> draining;
    draining.swap(objects_);
    for (Ref* obj : draining) obj->release();
}

bool AutoreleasePool::contains(const Ref* obj) const {
    for (const Ref* o : objects_)
        if (o == obj) return true;
    return false;
}

}  // namespace eng
