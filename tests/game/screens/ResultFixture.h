/*
 * Sets up a running game scene with the desktop host installed, and offers helpers to find nodes
 * by name, touch them and count host calls. Searches start at the running scene, so they also
 * reach nodes outside the stage layer. Touches and keys go through the event dispatcher, so
 * layering and disabled listeners count as they do in play.
 */
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/GameFixture.h"
#include "game/app/AppDelegate.h"
#include "game/frame/BaseNode.h"
#include "game/host/DesktopHost.h"
#include "game/services/TRUserData.h"

// The result screens over a plain stand-in for the treatment scene, with the desktop host
// answering the gallery, tracking and link calls into this test's folders.
class ResultFixture : public GameFixture {
protected:
    // The base fixture comes first because dataPath is needed for the pictures folder, and that
    // variable is set before the host is installed.
    void SetUp() override {
        GameFixture::SetUp();
        ::setenv("XDG_PICTURES_DIR", dataPath("pictures").c_str(), 1);
        TRUserData::initUserData();
        DesktopHost::Options options;
        options.drawOverlays = false;
        DesktopHost::getInstance().install(options);
        eng::Director::getInstance()->runWithScene(GameManager::scene());
        stage = eng::Layer::create();
        GameManager::getInstance()->addChild(stage);
    }
    // Undoes SetUp in reverse, so the base fixture goes last.
    void TearDown() override {
        DesktopHost::getInstance().uninstall();
        ::unsetenv("XDG_PICTURES_DIR");
        GameFixture::TearDown();
    }

    // Returns the first match or null; other nodes with the same name go unnoticed, which is what
    // count is for.
    eng::Node* find(const std::string& name) {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, eng::Director::getInstance()->getRunningScene(), name.c_str());
        return found.empty() ? nullptr : found.front();
    }
    int count(const std::string& name) {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, eng::Director::getInstance()->getRunningScene(), name.c_str());
        return static_cast<int>(found.size());
    }
    static eng::Vec2 centre(eng::Node* n) {
        return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    }
    void tapAt(eng::Vec2 p) {
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, p);
        d->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, p);
    }
    void tap(eng::Node* n) {
        // A missing node ends only this helper. The failure is recorded and the calling test runs
        // on.
        ASSERT_NE(n, nullptr);
        tapAt(centre(n));
    }
    void tap(const std::string& name) { tap(find(name)); }
    void pressBack() {
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchKey(eng::KeyCode::KEY_BACK, true);
        d->dispatchKey(eng::KeyCode::KEY_BACK, false);
    }
    // Covers everything the host has recorded, not just the calls since the last action.
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (const auto& call : DesktopHost::getInstance().calls()) n += call.name == method;
        return n;
    }
    void setGold(int gold) { TRUserData::setPlayerGoldValue("", gold); }
    // The default of -1 tells a missing value from a stored 0.
    int gold() { return TRUserData::getPlayerGoldValue("", -1); }

    AppDelegate app;
    eng::Layer* stage = nullptr;
};
