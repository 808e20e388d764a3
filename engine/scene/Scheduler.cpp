/*
 * Runs per-frame update callbacks in priority order and interval timers, both grouped by an opaque
 * target pointer. Each update scales the step, walks the updates, then the timers, and finally
 * runs the functions posted to the queue. Callbacks may schedule, unschedule or pause during the
 * walk: removal only marks an entry, and the outermost update erases marked ones once its walk is
 * over. One pause flag per target, kept apart from the entries, governs its update and its timers
 * alike.
 */
#include "engine/scene/Scheduler.h"

#include "engine/base/MainThreadQueue.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace eng {
namespace {

// Lets 60 steps of 1/60 s reach exactly 1 s despite rounding.
constexpr double kSlack = 1e-6;

// A keyed callback with its own clock. elapsed counts towards the delay while waitingDelay is set,
// and towards the next interval after that.
struct Timer {
    Scheduler::Callback callback;
    void* target = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;  // runs after the first
    unsigned runs = 0;
    bool waitingDelay = false;
    bool removed = false;

    bool forever() const { return repeat == Scheduler::kRepeatForever; }
    // With repeat = 2 the runs count 1, 2, 3, and the third makes it finished, since 3 > 2.
    bool finished() const { return !forever() && runs > repeat; }
};

// A per-frame callback; lower priorities run first.
struct Update {
    Scheduler::Callback callback;
    void* target = nullptr;
    int priority = 0;
    bool removed = false;
};

}  // namespace

// Entries are shared so that a callback being run survives its own unscheduling (and the
// destruction of its target); removal marks them and the lists are compacted between walks.
struct Scheduler::Impl {
    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::shared_ptr<Update>> updates;
    // A target without an entry counts as running. The pointers serve only as keys and are never
    // dereferenced.
    std::unordered_map<const void*, bool> paused;
    // True while update is going through the lists; erasing then would shift entries under the
    // running index loops.
    bool walking = false;
    bool needsCompaction = false;

    // Removed entries are skipped, so a key can be scheduled again before the old timer has been
    // erased.
    Timer* findTimer(const std::string& key, const void* target) const {
        for (const auto& t : timers)
            if (!t->removed && t->target == target && t->key == key) return t.get();
        return nullptr;
    }

    Update* findUpdate(const void* target) const {
        for (const auto& u : updates)
            if (!u->removed && u->target == target) return u.get();
        return nullptr;
    }

    bool isPaused(const void* target) const {
        auto it = paused.find(target);
        return it != paused.end() && it->second;
    }

    bool hasEntries(const void* target) const { return findUpdate(target) || anyTimer(target); }

    bool anyTimer(const void* target) const {
        for (const auto& t : timers)
            if (!t->removed && t->target == target) return true;
        return false;
    }

    // A flag already recorded wins, so the paused argument of a schedule call counts only when the
    // target has none yet.
    void rememberPause(void* target, bool pausedNow) {
        if (paused.find(target) == paused.end()) paused[target] = pausedNow;
    }

    void markRemoved() {
        needsCompaction = true;
        if (!walking) compact();
    }

    void compact() {
        auto gone = [](const auto& e) { return e->removed; };
        timers.erase(std::remove_if(timers.begin(), timers.end(), gone), timers.end());
        updates.erase(std::remove_if(updates.begin(), updates.end(), gone), updates.end());
        needsCompaction = false;
    }

    void runUpdates(float dt);
    void runTimers(float dt);
    void fire(const std::shared_ptr<Timer>& timer, float dt);
    void advance(const std::shared_ptr<Timer>& timer, float dt);
};

// Without a queue from the caller the scheduler makes its own, and the destructor deletes only
// that one.
Scheduler::Scheduler(MainThreadQueue* queue)
    : impl_(new Impl), queue_(queue ? queue : new MainThreadQueue), ownsQueue_(queue == nullptr) {}

Scheduler::~Scheduler() {
    delete impl_;
    if (ownsQueue_) delete queue_;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // Scheduling a live key again changes just its interval; the callback, delay, repeat count and
    // elapsed time stay as they were.
    if (Timer* existing = impl_->findTimer(key, target)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->waitingDelay = delay > 0;
    impl_->rememberPause(target, paused);
    impl_->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = impl_->findTimer(key, target)) {
        t->removed = true;
        impl_->markRemoved();
    }
}

// Removes the target's timers only. An update callback stays scheduled, and the pause flag is then
// kept because it still governs that update.
void Scheduler::unscheduleAllForTarget(void* target) {
    bool any = false;
    for (auto& t : impl_->timers)
        if (t->target == target && !t->removed) t->removed = any = true;
    if (any) impl_->markRemoved();
    if (!impl_->findUpdate(target)) impl_->paused.erase(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return impl_->findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(const Callback& callback, void* target, int priority, bool paused) {
    // A target has at most one live update. The old entry is marked rather than altered, because
    // the new one may belong at another place in the priority order.
    if (Update* existing = impl_->findUpdate(target)) {
        existing->removed = true;
        impl_->markRemoved();
    }
    auto entry = std::make_shared<Update>();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    impl_->rememberPause(target, paused);
    auto& list = impl_->updates;
    // After every entry of equal priority, so that equal priorities run in scheduling order.
    auto at = std::upper_bound(list.begin(), list.end(), priority,
                               [](int p, const std::shared_ptr<Update>& u) { return p < u->priority; });
    list.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    if (Update* u = impl_->findUpdate(target)) {
        u->removed = true;
        impl_->markRemoved();
    }
    if (!impl_->anyTimer(target)) impl_->paused.erase(target);
}

// Works before anything is scheduled too: the flag is recorded and rememberPause leaves it alone,
// so later entries start paused.
void Scheduler::pauseTarget(void* target) { impl_->paused[target] = true; }

void Scheduler::resumeTarget(void* target) {
    auto it = impl_->paused.find(target);
    if (it == impl_->paused.end()) return;
    // A flag is worth keeping only while the target has entries; otherwise it is dropped so the
    // map does not hold on to the pointer.
    if (impl_->hasEntries(target))
        it->second = false;
    else
        impl_->paused.erase(it);
}

bool Scheduler::isTargetPaused(void* target) const { return impl_->isPaused(target); }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) { queue_->post(std::move(fn)); }

void Scheduler::runPostedFunctions() { queue_->runPending(); }

void Scheduler::update(float dt) {
    dt *= timeScale_;
    // A callback may call update again. The inner call must neither add to elapsed_ nor compact,
    // since the outer walk is still indexing the lists.
    bool outer = !impl_->walking;
    if (outer) elapsed_ += dt;
    impl_->walking = true;
    impl_->runUpdates(dt);
    impl_->runTimers(dt);
    if (outer) {
        impl_->walking = false;
        if (impl_->needsCompaction) impl_->compact();
    }
    // For the outermost call the walk has ended here, so whatever a posted function unschedules is
    // erased at once.
    runPostedFunctions();
}

void Scheduler::Impl::runUpdates(float dt) {
    // By index up to the size at the start: entries scheduled by a callback start next frame,
    // and insertions may reallocate the list, so no reference into it is held across a call.
    size_t count = updates.size();
    for (size_t i = 0; i < count && i < updates.size(); ++i) {
        // The copy keeps the entry and its callback alive even if the callback unschedules itself.
        std::shared_ptr<Update> u = updates[i];
        // Checked at each entry's turn, so a callback can still stop or pause a later one within
        // the same frame.
        if (u->removed || isPaused(u->target)) continue;
        u->callback(dt);
    }
}

void Scheduler::Impl::runTimers(float dt) {
    size_t count = timers.size();
    for (size_t i = 0; i < count && i < timers.size(); ++i) {
        std::shared_ptr<Timer> t = timers[i];
        if (t->removed || isPaused(t->target)) continue;
        advance(t, dt);
    }
}

void Scheduler::Impl::advance(const std::shared_ptr<Timer>& t, float dt) {
    t->elapsed += dt;
    if (t->waitingDelay) {
        if (t->elapsed + kSlack < t->delay) return;
        // Time beyond the delay carries over. With delay 0.5, interval 0.2 and a step of 0.8, this
        // fires once with 0.5 and keeps 0.3; the loop below fires once more and leaves 0.1.
        t->elapsed = std::max(0.0, t->elapsed - t->delay);
        t->waitingDelay = false;
        fire(t, float(t->delay));
        // A zero interval after a delay means "the next frames", not "the rest of this step".
        if (t->interval <= 0) return;
    }
    // A zero interval means one run per frame, given all the time gathered since the last one.
    if (t->interval <= 0) {
        double step = t->elapsed;
        t->elapsed = 0;
        fire(t, float(step));
        return;
    }
    // A long step fires once per interval crossed, keeping the remainder so ticks never drift.
    while (!t->removed && !isPaused(t->target) && t->elapsed + kSlack >= t->interval) {
        // The interval is taken off before the callback runs. With interval 0.25 a step of 0.6
        // fires twice and leaves 0.1. The loop condition is tested again after each run, so a
        // callback that unschedules or pauses its target ends the catch-up.
        t->elapsed = std::max(0.0, t->elapsed - t->interval);
        fire(t, float(t->interval));
    }
}

void Scheduler::Impl::fire(const std::shared_ptr<Timer>& t, float dt) {
    if (t->removed) return;
    ++t->runs;
    bool last = t->finished();
    if (last) {
        // Marked before the last call so that the callback can schedule the same key anew; marked
        // afterwards, schedule would find this timer and merely change its interval.
        t->removed = true;
        needsCompaction = true;
    }
    t->callback(dt);
}

}  // namespace eng
