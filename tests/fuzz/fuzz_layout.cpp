// Layout files: parse, check, build, lay out at another size, copy, and play every animation
// of the timeline for a few frames on the built tree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutBuilder.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/NodeCloner.h"

using namespace eng;
using namespace eng::ui;

namespace {

Scene* runningScene() {
    // Built on the first call and shared by all later inputs. The retain is never given back, so
    // the scene outlives the pool clear that ends each input.
    static Scene* scene = [] {
        setLogQuiet(true);
        Scene* s = Scene::create();
        s->retain();
        Director::getInstance()->runWithScene(s);
        return s;
    }();
    return scene;
}

void exercise(const LayoutFile& file) {
    Node* root = LayoutBuilder::build(file);
    if (!root) return;
    runningScene()->addChild(root);
    root->setContentSize(Size(640, 1136));
    Helper::doLayout(root);
    if (Node* copy = cloneNode(root)) runningScene()->addChild(copy);
    // A file without a timeline gets an empty one: the animation loop is then skipped, but the
    // jump to frame 0 below still runs.
    auto desc = std::make_shared<TimelineDesc>(file.timeline ? *file.timeline : TimelineDesc{});
    ActionTimeline* timeline = ActionTimeline::create(desc, file.root.name);
    root->runAction(timeline);
    for (const AnimationDesc& a : desc->animations) {
        timeline->play(a.name, true);
        // Three frames of 1/20 s move each looping animation on by 0.15 s before the next one
        // replaces it.
        for (int i = 0; i < 3; ++i) Director::getInstance()->mainLoop(1.0f / 20.0f, false);
    }
    timeline->gotoFrameAndPlay(0, false);
    Director::getInstance()->mainLoop(1.0f, false);
    // Takes off the built tree and its copy, so that no node of this input is still running when
    // the next one steps the director.
    runningScene()->removeAllChildren();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Called before parsing for its side effect: the first call silences the log that the loader
    // might write to.
    runningScene();
    std::string json(reinterpret_cast<const char*>(data), size);
    LayoutFile file;
    std::string fault;
    if (LayoutLoader::checkString(json, "fuzz.csb", file, fault, LayoutLoader::Check::Syntax)) exercise(file);
    AutoreleasePool::getInstance().clear();
    return 0;
}
