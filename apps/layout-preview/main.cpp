// The layout previewer: checks a layout file, or renders it headless to a PNG at its design
// size, optionally at a timeline frame or after playing an animation for some seconds.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "PreviewOptions.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutBuilder.h"
#include "engine/ui/LayoutLoader.h"

using namespace eng;
using namespace eng::ui;

namespace {

enum Exit { kOk = 0, kBadLayout = 1, kUsage = 2, kRenderFailed = 3 };

void setupSearchPaths(const PreviewOptions& o) {
    FileUtils* fu = FileUtils::getInstance();
    if (o.resDir.empty()) {
        fu->addSearchPath("ImgRes");
        return;
    }
    std::string root = std::filesystem::absolute(o.resDir).lexically_normal().string();
    fu->addSearchPath(root + "/ImgRes", true);
    fu->addSearchPath(root, true);
}

// Sheets the game loads before the layout (one per language, say) and the layout therefore
// does not name. False after a log line when one is missing or broken.
bool preloadSheets(const PreviewOptions& o) {
    for (const std::string& sheet : o.preload) {
        if (!FileUtils::getInstance()->isFileExist(sheet)) {
            log("layout-preview: can't find sheet %s", sheet.c_str());
            return false;
        }
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        if (!SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) return false;
    }
    return true;
}

// A file named relative to the working folder wins over one of the same name under the
// resource root.
std::string resolveLayoutFile(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return std::filesystem::absolute(file).lexically_normal().string();
    return file;
}

void printNodes(const NodeDesc& n, int depth) {
    std::printf("%*s%s %s\n", 2 * depth + 2, "", n.name.empty() ? "(unnamed)" : n.name.c_str(), nodeKindName(n.kind));
    for (const NodeDesc& c : n.children) printNodes(c, depth + 1);
}

int runCheck(const std::string& file, bool quiet) {
    LayoutFile layout;
    std::string fault;
    if (!LayoutLoader::check(file, layout, fault)) {
        logLine(fault);
        return kBadLayout;
    }
    if (quiet) return kOk;
    std::printf("nodes:\n");
    printNodes(layout.root, 0);
    std::printf("animations:\n");
    if (layout.timeline)
        for (const AnimationDesc& a : layout.timeline->animations) std::printf("  %s %d %d\n", a.name.c_str(), a.start, a.end);
    std::printf("events:\n");
    if (layout.timeline)
        for (const EventDesc& e : layout.timeline->events) std::printf("  %d %s\n", e.frame, e.name.c_str());
    return kOk;
}

Size designSize(const LayoutFile& layout) {
    if (layout.designSize && layout.designSize->width >= 1 && layout.designSize->height >= 1) return *layout.designSize;
    if (layout.root.size && layout.root.size->width >= 1 && layout.root.size->height >= 1) return *layout.root.size;
    return Size(640, 960);
}

// Puts the timeline where the options ask; false (after a log line) when they name a frame or
// an animation the file does not have.
bool positionTimeline(const PreviewOptions& o, const LayoutFile& layout, Node* root, Application& app) {
    if (!o.frame && o.play.empty()) return true;
    auto desc = std::make_shared<TimelineDesc>(layout.timeline ? *layout.timeline : TimelineDesc{});
    ActionTimeline* timeline = ActionTimeline::create(desc, layout.root.name);
    root->runAction(timeline);
    if (o.frame) {
        if (*o.frame > desc->duration) {
            log("layout-preview: frame %d lies after the last frame (%d)", *o.frame, desc->duration);
            return false;
        }
        timeline->gotoFrameAndPause(*o.frame);
        return true;
    }
    if (!timeline->hasAnimation(o.play)) {
        log("layout-preview: no animation \"%s\"", o.play.c_str());
        return false;
    }
    timeline->play(o.play, false);
    for (long i = std::lround(o.time * 60.0f); i > 0; --i) app.step(1.0f / 60.0f);
    return true;
}

int runRender(const PreviewOptions& o, const std::string& file) {
    LayoutFile layout;
    std::string fault;
    if (!LayoutLoader::check(file, layout, fault)) {
        logLine(fault);
        return kBadLayout;
    }
    // A screen of --size pixels shows the design width, as the game's fixed-width policy does.
    Size design = designSize(layout);
    Size frame = o.size ? *o.size : design;
    ApplicationConfig config;
    config.headless = true;
    config.width = int(frame.width);
    config.height = int(frame.height);
    Application app(config);
    if (!app.init()) return kRenderFailed;
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FIXED_WIDTH);
    Scene* scene = Scene::create();
    director->runWithScene(scene);

    Node* root = LayoutBuilder::build(layout);
    root->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    root->setPosition(director->getVisibleOrigin());
    root->setContentSize(director->getVisibleSize());
    Helper::doLayout(root);
    scene->addChild(root);
    app.step(0);
    if (!positionTimeline(o, layout, root, app)) return kBadLayout;
    if (!app.screenshot(o.out)) {
        log("layout-preview: could not write %s", o.out.c_str());
        return kRenderFailed;
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    PreviewOptions options;
    std::string error;
    if (!parsePreviewOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "layout-preview: %s\n%s", error.c_str(), previewUsage());
        return kUsage;
    }
    setupSearchPaths(options);
    if (!preloadSheets(options)) return kBadLayout;
    std::string file = resolveLayoutFile(options.file);
    int status = options.check ? runCheck(file, options.quiet) : runRender(options, file);
    Director::reset();
    return status;
}
