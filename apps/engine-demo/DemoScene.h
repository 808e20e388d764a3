#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture2D.h"

// What the engine can do on one screen: colour layers, tinted sprites of a generated picture
// moving, turning and pulsing, a label, and a sprite spawned wherever the screen is touched.
// Escape (the back key) ends the run.
class DemoScene : public eng::Scene {
public:
    static DemoScene* create() { return eng::createRef<DemoScene>(); }
    bool init() override;

    // Adds one short-lived sprite at a design point (what a touch does).
    void spawnAt(const eng::Vec2& point);

private:
    void addBackground();
    void addDancers();
    void addTitle();
    void listen();

    eng::RefPtr<eng::Texture2D> star_;
    unsigned spawned_ = 0;
};
