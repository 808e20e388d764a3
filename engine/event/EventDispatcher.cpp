/*
 * Delivers touches, key presses and acceleration readings to registered listeners. Each new event
 * walks a retained, sorted snapshot of those able to hear it, and listeners are checked again just
 * before their callback, since earlier callbacks may change anything. Touches carry state: the
 * listeners that claim one when it begins are stored under its id, and later phases go to those
 * claimers alone. Listener lists, per-node lists and claims describe the same registrations, so
 * adding and removing go through admit and unregister to keep them in step.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/DrawOrder.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/event/InputObserver.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

using ListenerList = std::vector<RefPtr<EventListener>>;
using TouchListenerList = std::vector<RefPtr<EventListenerTouchOneByOne>>;

// Used both when the snapshot is built and right before a callback, as a callback may remove,
// disable or pause a listener still waiting its turn. A listener tied to a node also needs that
// node to be running.
bool canHear(const EventListener& l) {
    if (!l.isRegistered() || !l.isEnabled() || l.isPaused()) return false;
    return l.getAssociatedNode() ? l.getAssociatedNode()->isRunning() : true;
}

template <class Fn>
void forEachInTree(Node* node, bool recursive, const Fn& fn) {
    fn(node);
    if (!recursive) return;
    // By index: the callback may not reshape the tree, but copying keeps this obviously safe.
    std::vector<Node*> children = node->getChildren();
    for (Node* child : children) forEachInTree(child, true, fn);
}

// Scene-graph listeners front-most first; equal nodes keep registration order.
void sortByDrawOrder(std::vector<EventListener*>& list) {
    // Keys are built once per listener, not in the comparison. The comparison is reversed because
    // a larger key is drawn later and so lies in front: {1, 3} comes before {1, 2}.
    std::vector<std::pair<std::vector<uint32_t>, EventListener*>> keyed;
    keyed.reserve(list.size());
    for (EventListener* l : list) keyed.emplace_back(drawOrderKey(l->getAssociatedNode()), l);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

}  // namespace

struct EventDispatcher::Impl {
    struct ActiveTouch {
        RefPtr<Touch> touch;
        TouchListenerList claimers;
    };

    // Holds the reference that keeps a registered listener alive; byNode has plain pointers to the
    // same objects, so an entry must leave both together.
    ListenerList listeners;  // registration order
    std::unordered_map<Node*, std::vector<EventListener*>> byNode;
    // Remembered apart from the listeners, so that one added to a node already paused starts out
    // paused.
    std::unordered_set<Node*> pausedNodes;
    // Touches in progress by id, from their beginning until they end or are cancelled.
    std::map<int, ActiveTouch> touches;

    bool admit(EventListener* listener);
    void unregister(EventListener* listener);
    ListenerList inDispatchOrder(EventListener::Type type) const;
    void began(int id, const Vec2& point);
    void followUp(EventTouch::Phase phase, int id, const Vec2& point);
};

// On false the listener is unchanged, and callers must return before writing its node or priority:
// it may be null or in use under another registration.
bool EventDispatcher::Impl::admit(EventListener* listener) {
    if (!listener) return false;
    if (listener->registered_) {
        log("EventDispatcher: a listener can be registered once; register a clone()");
        return false;
    }
    listener->registered_ = true;
    listeners.emplace_back(listener);
    return true;
}

void EventDispatcher::Impl::unregister(EventListener* listener) {
    // The erasures below can drop the last stored reference while the listener is still being
    // compared, so one is held until the end.
    RefPtr<EventListener> keep(listener);
    // Snapshots already being walked still hold this listener; clearing the flag makes canHear
    // skip it there.
    listener->registered_ = false;
    if (Node* node = listener->node_) {
        auto& own = byNode[node];
        own.erase(std::remove(own.begin(), own.end(), listener), own.end());
        if (own.empty()) byNode.erase(node);
        listener->node_ = nullptr;
    }
    for (auto& [id, active] : touches)
        std::erase_if(active.claimers, [&](const auto& c) { return c.get() == listener; });
    std::erase_if(listeners, [&](const auto& l) { return l.get() == listener; });
}

// A retained snapshot: callbacks may add or remove listeners (and destroy nodes) while it is
// walked; removed ones are skipped by canHear, added ones wait for the next event.
ListenerList EventDispatcher::Impl::inDispatchOrder(EventListener::Type type) const {
    // Negative priorities go first, then scene-graph listeners, then positive ones: -5, -1, nodes
    // front to back, 1, 10. Stable sorts keep registration order among equal priorities.
    std::vector<EventListener*> before, graph, after;
    for (const auto& l : listeners) {
        if (l->getType() != type || !canHear(*l)) continue;
        if (l->node_) graph.push_back(l.get());
        else (l->fixedPriority_ < 0 ? before : after).push_back(l.get());
    }
    auto byPriority = [](EventListener* a, EventListener* b) { return a->fixedPriority_ < b->fixedPriority_; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    sortByDrawOrder(graph);
    ListenerList out(before.begin(), before.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

void EventDispatcher::Impl::began(int id, const Vec2& point) {
    // A second beginning for an id still held cancels the old touch at its last position, so its
    // claimers are not left waiting for an end. This comes before the limit check, so the replaced
    // touch does not count against it.
    if (touches.count(id)) followUp(EventTouch::Phase::CANCELLED, id, touches[id].touch->getLocation());
    if (static_cast<int>(touches.size()) >= kMaxTouches) return;
    RefPtr<Touch> touch(Touch::create(id, point));
    // Stored before any callback runs, so that a callback which ends or cancels this id finds the
    // entry. Its claimers stay empty until the walk is over.
    touches[id].touch = touch;

    EventTouch event(EventTouch::Phase::BEGAN);
    event.touches = {touch.get()};
    TouchListenerList claimers;
    for (const auto& base : inDispatchOrder(EventListener::Type::TouchOneByOne)) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!canHear(*l) || !l->onTouchBegan) continue;
        event.setCurrentTarget(l->getAssociatedNode());
        bool claimed = l->onTouchBegan(touch.get(), &event);
        // A listener that removed itself inside its callback must not be recorded: unregister has
        // already cleared the stored claims and cannot see this local list.
        if (claimed && l->isRegistered()) claimers.emplace_back(l);
        // A swallowing listener blocks those behind it only if it claimed the touch; stopping the
        // event blocks them either way.
        if ((claimed && l->isSwallowTouches()) || event.isStopped()) break;
    }
    // A callback may have ended or replaced this touch meanwhile.
    auto it = touches.find(id);
    if (it != touches.end() && it->second.touch == touch) it->second.claimers = std::move(claimers);
}

void EventDispatcher::Impl::followUp(EventTouch::Phase phase, int id, const Vec2& point) {
    auto it = touches.find(id);
    // An unknown id is ignored, as for a touch refused at the limit or dropped by
    // setEnabled(false).
    if (it == touches.end()) return;
    // Works on a copy, which retains the touch and its claimers, because callbacks may change or
    // erase the map entry.
    ActiveTouch active = it->second;
    bool last = phase == EventTouch::Phase::ENDED || phase == EventTouch::Phase::CANCELLED;
    // Erased before the callbacks, so one of them can begin a new touch with the same id without
    // cancelling this one.
    if (last) touches.erase(it);
    active.touch->moveTo(point);

    EventTouch event(phase);
    event.touches = {active.touch.get()};
    using Slot = EventListenerTouchOneByOne::Callback EventListenerTouchOneByOne::*;
    // Indexed by the phase's value, so the entries must follow the order of EventTouch::Phase.
    // BEGAN has no slot, since began() handles it.
    static constexpr Slot kSlots[] = {nullptr, &EventListenerTouchOneByOne::onTouchMoved,
                                      &EventListenerTouchOneByOne::onTouchEnded,
                                      &EventListenerTouchOneByOne::onTouchCancelled};
    Slot slot = kSlots[static_cast<int>(phase)];
    for (const auto& l : active.claimers) {
        // A claimer removed by an earlier callback hears no more phases.
        if (!canHear(*l) || !((*l).*slot)) continue;
        event.setCurrentTarget(l->getAssociatedNode());
        ((*l).*slot)(active.touch.get(), &event);
        if (event.isStopped()) break;
    }
}

EventDispatcher::EventDispatcher()
    : impl_(std::make_unique<Impl>()), accelerometer_(std::make_unique<Accelerometer>(this)) {}

EventDispatcher::~EventDispatcher() {
    // Goes first, so it unregisters from its scheduler while the dispatcher it points to is still
    // whole.
    accelerometer_.reset();
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher: scene-graph listener without a node ignored");
        return;
    }
    if (!impl_->admit(listener)) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // Takes over the node's pause state, which may have been set before this listener existed.
    listener->paused_ = impl_->pausedNodes.count(node) != 0;
    impl_->byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Zero is refused because inDispatchOrder would sort it with the positive priorities, behind
    // the scene graph.
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is the scene graph's; listener ignored");
        return;
    }
    if (!impl_->admit(listener)) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // The registered flag does not say with which dispatcher, so the list is searched as well
    // before anything is undone.
    if (listener && listener->registered_ && hasEventListener(listener)) impl_->unregister(listener);
}

void EventDispatcher::removeAllEventListeners() {
    // Walks a copy, since unregister erases from the list itself.
    ListenerList all = impl_->listeners;
    for (const auto& l : all) impl_->unregister(l.get());
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    return std::any_of(impl_->listeners.begin(), impl_->listeners.end(),
                       [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    forEachInTree(target, recursive, [this](Node* node) {
        // Forgets the pause mark too, so listeners added to the node later start unpaused.
        impl_->pausedNodes.erase(node);
        auto it = impl_->byNode.find(node);
        if (it == impl_->byNode.end()) return;
        // unregister edits this vector and erases its map entry once empty, so the loop needs its
        // own copy.
        std::vector<EventListener*> own = it->second;
        for (EventListener* l : own) impl_->unregister(l);
    });
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    forEachInTree(target, recursive, [this](Node* node) {
        impl_->pausedNodes.insert(node);
        auto it = impl_->byNode.find(node);
        if (it != impl_->byNode.end())
            for (EventListener* l : it->second) l->paused_ = true;
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    forEachInTree(target, recursive, [this](Node* node) {
        impl_->pausedNodes.erase(node);
        auto it = impl_->byNode.find(node);
        if (it != impl_->byNode.end())
            for (EventListener* l : it->second) l->paused_ = false;
    });
}

void EventDispatcher::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Touches in progress are dropped without a cancelled callback. After enabling again, a finger
    // still down is ignored until its id begins anew.
    if (!enabled) impl_->touches.clear();
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int id, const Vec2& point) {
    // The observer is told before the enabled check, so it also sees input that listeners do not
    // get.
    if (observer_) observer_->touchCameIn(phase, id, point);
    if (!enabled_) return;
    if (phase == EventTouch::Phase::BEGAN) impl_->began(id, point);
    else impl_->followUp(phase, id, point);
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (observer_) observer_->keyCameIn(code, pressed);
    if (!enabled_) return;
    EventKeyboard event(code, pressed);
    for (const auto& base : impl_->inDispatchOrder(EventListener::Type::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(base.get());
        // A reference into the listener; the snapshot's retained pointer keeps it valid even if
        // the callback removes the listener.
        const auto& callback = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!canHear(*l) || !callback) continue;
        event.setCurrentTarget(l->getAssociatedNode());
        callback(code, &event);
        if (event.isStopped()) break;
    }
}

// Tells no observer here: Accelerometer::setAcceleration reports the tilt when it is set, not each
// time it is sent.
void EventDispatcher::dispatchAcceleration(const Acceleration& acc) {
    if (!enabled_) return;
    EventAcceleration event(acc);
    for (const auto& base : impl_->inDispatchOrder(EventListener::Type::Acceleration)) {
        auto* l = static_cast<EventListenerAcceleration*>(base.get());
        if (!canHear(*l) || !l->onAccelerationEvent) continue;
        event.setCurrentTarget(l->getAssociatedNode());
        // Callbacks get a pointer they can write through, so each listener receives a fresh copy
        // and cannot alter what the next one reads.
        Acceleration reading = acc;
        l->onAccelerationEvent(&reading, &event);
        if (event.isStopped()) break;
    }
}

// Counts paused and disabled listeners too, as both stay registered.
size_t EventDispatcher::getListenerCount() const { return impl_->listeners.size(); }

int EventDispatcher::getActiveTouchCount() const { return static_cast<int>(impl_->touches.size()); }

}  // namespace eng
