#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace eng {

namespace {
std::atomic<size_t> gLiveRefs{0};
}

Ref::Ref() { gLiveRefs.fetch_add(1, std::memory_order_relaxed); }

size_t Ref::liveCount() { return gLiveRefs.load(std::memory_order_relaxed); }

Ref::~Ref() {
    gLiveRefs.fetch_sub(1, std::memory_order_relaxed);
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
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

WeakFlag* Ref::weakFlag() const {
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
