#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace eng::test {

// An interval action that records what it is told: every progress value, starts and stops.
class ProbeAction : public ActionInterval {
public:
    static ProbeAction* create(float duration) { return createRef<ProbeAction>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void update(float t) override { progress.push_back(t); }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    ProbeAction* clone() const override { return create(duration_); }

    std::vector<float> progress;
    int starts = 0;
    int stops = 0;
};

// Drives the director's action manager by hand with explicit frame times.
class ActionFixture : public ::testing::Test {
protected:
    void TearDown() override {
        kept_.clear();
        Director::reset();
        AutoreleasePool::getInstance().clear();
    }

    ActionManager& manager() { return *Director::getInstance()->getActionManager(); }

    // A node held by the fixture for the whole test.
    Node* makeNode() {
        Node* n = Node::create();
        kept_.emplace_back(n);
        return n;
    }

    template <class A>
    A* run(A* action, Node* target) {
        manager().addAction(action, target, false);
        return action;
    }

    void steps(int count, float dt) {
        for (int i = 0; i < count; ++i) manager().update(dt);
    }

    // Starts an action on a fresh node and sets its progress directly.
    template <class A>
    A* startOn(A* action, Node* target) {
        action->startWithTarget(target);
        return action;
    }

    std::vector<RefPtr<Node>> kept_;
};

}  // namespace eng::test
