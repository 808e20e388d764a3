#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Base of every action. The action manager calls step(dt); step() advances the action and
// hands back the part of dt that the action did not use (0 while it still runs), so that
// sequences and repeats carry the remainder into the next action and never drift.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to its target and restarts it from the beginning.
    virtual void startWithTarget(Node* target);
    // Called when the action is removed before or after it finished.
    virtual void stop();
    virtual bool isDone() const = 0;
    // A fresh copy that can run on another node.
    virtual Action* clone() const = 0;
    // The reverse action where one exists, else null.
    virtual Action* reverse() const { return nullptr; }

    float step(float dt) { return doStep(dt); }
    // A hint shortly before step(): asks the memory system for the other objects that step
    // will read (an inner action). It never changes what step() does.
    virtual void prefetchStep() const {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Changes on every start; composites compare it around a child's step to notice that a
    // callback stopped (or stopped and restarted) them meanwhile.
    unsigned getRunId() const { return runId_; }
    bool isRunning(unsigned runId) const { return target_ != nullptr && runId_ == runId; }

protected:
    Action() = default;
    // Fetches the first 128 bytes of an object, where actions keep what a step reads.
    static void prefetchObject(const void* object) {
        const char* p = static_cast<const char*>(object);
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
        __builtin_prefetch(p + 127);
    }

private:
    // Advances by dt and returns the unused remainder.
    virtual float doStep(float dt) = 0;

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;

private:
    unsigned runId_ = 0;
};

}  // namespace eng
