#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/Upgrade.h"
#include "game/kit/KitSettings.h"
#include "game/kit/ZenoKit.h"
#include "game/kit/ZenoBaseManagement.h"
#include "game/kit/ZenoDownloader.h"
#include "game/kit/ZenoNetwork.h"
#include "game/kit/ZenoUserDefault.h"
#include "game/GameFixture.h"

// GameFixture with the kit's shared state dropped after each test.
class KitFixture : public GameFixture {
protected:
    void TearDown() override {
        resetKit();
        GameFixture::TearDown();
    }
    virtual void resetKit() {
        ZenoKit::reset();
        Upgrade::destroyInstance();
        eng::HttpClient::destroyInstance();
        unsetenv("MIRABEL_KIT_SERVER");
        KitSettings::getInstance().reload();
    }

    // Steps frames until `done` holds or about `seconds` of real waiting passed.
    template <class Pred>
    bool pumpUntil(Pred done, double seconds = 5.0) {
        // Each round waits up to 0.02 s, so 5 seconds means at most 250 rounds. The condition is
        // asked again after the loop and must bear repeated calls.
        for (int i = 0; i < int(seconds * 50) && !done(); ++i) {
            eng::HttpClient::getInstance()->waitForResults(0.02);
            ctx().step(1.0f / 60.0f);
        }
        return done();
    }

public:
    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void writeAll(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

protected:
};

// KitFixture with an empty scene running: the kit's views and timers need one.
class KitSceneFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        ctx().step();
    }
};
