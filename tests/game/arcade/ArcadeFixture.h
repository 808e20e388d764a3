/*
 * Opens the arcade over a running scene and plays it as a user would, through touches and back-key
 * presses sent to the engine's event dispatcher. A test opens the chooser, finds the layer it
 * wants under the arcade's global layer, taps nodes at their world position and reads the results
 * that the callback gathered. The callback holds the fixture, so TearDown drops the arcade first.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/GameFixture.h"
#include "game/arcade/miniBaseGame.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniSound.h"

// A running scene with the screen manager's back-key listener, and the arcade opened on top
// with a callback that records every result it is given.
class ArcadeFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::Director::getInstance()->runWithScene(GameManager::scene());
        miniGameShared::getInstance()->setIsSound(true);
    }
    void TearDown() override {
        miniGameShared::reset();
        miniSound::reset();
        GameFixture::TearDown();
    }

    miniGameShared* arcade() { return miniGameShared::getInstance(); }
    miniGameShared::Callback recorder() {
        return [this](int result) { results.push_back(result); };
    }
    void openChooser() { arcade()->openMiniGameSelector(recorder(), GameManager::getInstance()->getKeyboard()); }

    // Looks only at direct children of the arcade's layer and returns the first of the type, or
    // null when there is none or the arcade has no layer.
    template <class T>
    T* findInArcade() const {
        eng::Layer* root = miniGameShared::getInstance()->getGlobalLayer();
        if (!root) return nullptr;
        for (eng::Node* child : root->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    static eng::Vec2 worldCentre(eng::Node* node) {
        return node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
    }
    static eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }
    void touch(eng::EventTouch::Phase phase, eng::Vec2 at) { dispatcher()->dispatchTouch(phase, 0, at); }
    void tap(eng::Node* node) {
        // The point is taken once, before the touch begins, so the node isn't read again if the
        // first phase moves or removes it.
        eng::Vec2 p = worldCentre(node);
        touch(eng::EventTouch::Phase::BEGAN, p);
        touch(eng::EventTouch::Phase::ENDED, p);
    }
    void pressBack() {
        dispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, true);
        dispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
    }
    int count(int result) const {
        int n = 0;
        for (int r : results) n += r == result ? 1 : 0;
        return n;
    }

    std::vector<int> results;
};
