#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace eng {

class WeakFlag;

// Intrusive reference count. A new object starts with one reference owned by its
// creator; create() helpers hand that reference to the autorelease pool.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Gives one reference to the pool; it is released when the pool drains (once a frame).
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Shared flag that turns false when this object dies (see WeakPtr).
    WeakFlag* weakFlag() const;

    // How many reference-counted objects exist right now, on any thread: a leak check
    // compares it before and after a run instead of trusting the resident size.
    static size_t liveCount();

protected:
    Ref();

private:
    unsigned refCount_ = 1;
    mutable WeakFlag* weak_ = nullptr;
};

// Survives its object so that holders can ask whether the object is still alive.
class WeakFlag {
public:
    bool alive = true;
    void retain() { ++count_; }
    // Out of line: inlined into lambda destructors it trips a false use-after-free warning.
    void release();
private:
    unsigned count_ = 1;
};

// Owning pointer: retains what it holds, releases it when reset or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { T* old = std::exchange(p_, std::exchange(o.p_, nullptr)); if (old) old->release(); }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }

    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = std::exchange(p_, p);
        if (old) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// Non-owning pointer that knows when its object has died.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* p) : p_(p), flag_(p ? p->weakFlag() : nullptr) { if (flag_) flag_->retain(); }
    WeakPtr(const WeakPtr& o) : p_(o.p_), flag_(o.flag_) { if (flag_) flag_->retain(); }
    WeakPtr& operator=(WeakPtr o) { std::swap(p_, o.p_); std::swap(flag_, o.flag_); return *this; }
    ~WeakPtr() { if (flag_) flag_->release(); }

    T* get() const { return flag_ && flag_->alive ? p_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* p_ = nullptr;
    WeakFlag* flag_ = nullptr;
};

// Two-phase creation written once: construct, init(args...), autorelease, or delete and
// return null when init fails.
template <class T, class... Args>
T* createRef(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace eng
