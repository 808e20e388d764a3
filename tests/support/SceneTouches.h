#pragma once

// Finding nodes by name and touching them as a player would, for tests that drive screens.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/BaseNode.h"

namespace testsupport {

// The first node of that name under `root`, depth first; under the running scene without one.
inline eng::Node* findNode(const std::string& name, eng::Node* root = nullptr) {
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, root ? root : eng::Director::getInstance()->getRunningScene(), name.c_str());
    return found.empty() ? nullptr : found.front();
}

inline eng::Vec2 centreOf(eng::Node* n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
}

inline void touch(eng::EventTouch::Phase phase, eng::Vec2 p) {
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p);
}

// A press and release on the node's centre.
inline void tap(eng::Node* n) {
    ASSERT_NE(n, nullptr);
    touch(eng::EventTouch::Phase::BEGAN, centreOf(n));
    touch(eng::EventTouch::Phase::ENDED, centreOf(n));
}
inline void tap(const std::string& name, eng::Node* root = nullptr) {
    eng::Node* n = findNode(name, root);
    ASSERT_NE(n, nullptr) << name;
    tap(n);
}

inline void pressBack() {
    auto* d = eng::Director::getInstance()->getEventDispatcher();
    d->dispatchKey(eng::KeyCode::KEY_BACK, true);
    d->dispatchKey(eng::KeyCode::KEY_BACK, false);
}

}  // namespace testsupport
