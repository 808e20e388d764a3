/*
 * Gives event tests a fresh running scene and a shared log of what the listeners heard. Listeners
 * made by recorder() append to heard, touch() and tap() send input through the dispatcher, and
 * take() hands over the log so far. A listener must be registered before it hears anything, which
 * addListening does in one step and a bare recorder() leaves to the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

// A running scene and a log of which listener heard which touch phase ("front:began").
class EventTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so the scene and dispatcher fetched below belong to this test's
        // Director and not to the previous one's.
        eng::Director::reset();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        dispatcher = eng::Director::getInstance()->getEventDispatcher();
    }
    void TearDown() override {
        eng::Director::reset();
        // Cleared after the reset, so objects still waiting in the pool do not carry over into the
        // next test.
        eng::AutoreleasePool::getInstance().clear();
    }

    // claims is what the began callback returns, deciding whether the listener follows the touch.
    // The callbacks capture this, so they are valid only as long as the fixture.
    eng::EventListenerTouchOneByOne* recorder(const std::string& name, bool claims = true, bool swallows = false) {
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, name, claims](eng::Touch*, eng::Event*) {
            heard.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](eng::Touch*, eng::Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](eng::Touch*, eng::Event*) { heard.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](eng::Touch*, eng::Event*) { heard.push_back(name + ":cancelled"); };
        return l;
    }

    // A child of parent named `name` whose listener records under the same name.
    eng::Node* addListening(eng::Node* parent, const std::string& name, int z, bool claims = true,
                            bool swallows = false) {
        eng::Node* node = eng::Node::create();
        node->setName(name);
        parent->addChild(node, z);
        lastListener = recorder(name, claims, swallows);
        dispatcher->addEventListenerWithSceneGraphPriority(lastListener, node);
        return node;
    }

    void touch(eng::EventTouch::Phase phase, int id = 0, eng::Vec2 at = {10, 10}) {
        dispatcher->dispatchTouch(phase, id, at);
    }
    void tap(int id = 0) {
        touch(eng::EventTouch::Phase::BEGAN, id);
        touch(eng::EventTouch::Phase::ENDED, id);
    }
    // Leaves the log empty, so each check sees only what was heard since the previous take().
    std::vector<std::string> take() { return std::exchange(heard, {}); }

    eng::Scene* scene = nullptr;
    eng::EventDispatcher* dispatcher = nullptr;
    eng::EventListenerTouchOneByOne* lastListener = nullptr;  // made by the last addListening
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;
