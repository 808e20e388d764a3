// Automation scripts: parse and run against a small scene. Commands that write files are
// replaced (a fuzzed path must not land anywhere on the machine), and each input runs the
// director for its first 600 frames only, so that long waits and drags stay cheap.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/ScriptRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "FuzzFiles.h"

using namespace eng;

namespace {
int framesThisInput = 0;

Scene* demoScene() {
    Scene* scene = Scene::create();
    Node* button = Node::create();
    button->setName("Button_Play");
    button->setContentSize({100, 50});
    button->setPosition(100, 100);
    scene->addChild(button);
    Label* label = Label::create();
    label->setName("Label_Count");
    label->setString("0");
    button->addChild(label);
    return scene;
}

ScriptRunner& runner() {
    static ScriptRunner* r = [] {
        setLogQuiet(true);
        UserDefault::setStorePath(fuzz::scratchFolder() + "/settings.store");
        Director::getInstance()->runWithScene(demoScene());
        auto* sr = new ScriptRunner();
        sr->setOutputFolder(fuzz::scratchFolder());
        auto noFile = [](ScriptRunner&, const ScriptRunner::Line&, std::string&) { return true; };
        sr->registerCommand("screenshot", noFile);
        sr->registerCommand("dump", noFile);
        sr->setFrameStepper([](float dt) {
            if (++framesThisInput <= 600) Director::getInstance()->mainLoop(dt, false);
        });
        return sr;
    }();
    return *r;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptRunner& r = runner();
    framesThisInput = 0;
    std::string script(reinterpret_cast<const char*>(data), size);
    bool ok = r.run(script, "fuzz");
    fuzz::check(ok == r.getError().empty());
    AutoreleasePool::getInstance().clear();
    return 0;
}
