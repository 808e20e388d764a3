// Engine drawing against raw SDL_RenderGeometry of the same quads, in one process, alternating
// A, B, A, B after warm-up frames; every frame ends with a 1-pixel read-back so the renderer
// really finishes. Prints medians and ratios; exits 0 whatever the figures (it is not a test).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BenchScene.h"
#include "BenchStats.h"
#include "BenchTarget.h"
#include "RawQuads.h"
#include "engine/app/HeadlessContext.h"
#include "engine/backend/SdlRenderDevice.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

namespace {

using namespace bench;
// Every frame moves the animation by this fixed step however long it really took, so the engine
// and the raw side do the same amount of turning per frame on a fast or a slow machine.
constexpr float kDt = 1.0f / 60.0f;

// A negative figure means "not measured", and printTable shows it as a dash; a case without a raw
// counterpart just leaves raw and ratio alone. pass starts false, so a row whose check was not
// filled in prints MISSED.
struct Row {
    Row(std::string n, std::string u) : name(std::move(n)), unit(std::move(u)) {}
    std::string name;
    std::string unit;
    double raw = -1, engine = -1;
    double ratio = -1;
    std::string target;
    bool pass = false;
};

// Warm-up frames run on both sides but their times are dropped. Each side then gives rounds x
// block samples: Plan{5, 8, 8} leaves 64 for the engine and 64 for the reference.
struct Plan {
    int warmup, rounds, block;
};

// Figures go through small text buffers first, so that a missing one can be a dash and the unit
// still lines up inside the column.
void printTable(const std::vector<Row>& rows) {
    std::printf("\n%-52s %12s %12s %8s  %-16s %s\n", "case", "raw", "engine", "ratio", "target", "");
    for (const Row& r : rows) {
        char raw[32] = "-", eng[32] = "-", ratio[32] = "-";
        if (r.raw >= 0) std::snprintf(raw, sizeof raw, "%.3f %s", r.raw, r.unit.c_str());
        if (r.engine >= 0) std::snprintf(eng, sizeof eng, "%.3f %s", r.engine, r.unit.c_str());
        if (r.ratio >= 0) std::snprintf(ratio, sizeof ratio, "%.3f", r.ratio);
        std::printf("%-52s %12s %12s %8s  %-16s %s\n", r.name.c_str(), raw, eng, ratio, r.target.c_str(),
                    r.pass ? "ok" : "MISSED");
    }
}

// (a) fill-bound: 1000 rotating 64 x 64 sprites, whole frames compared.
Row fillBound(Target& t, const Plan& plan) {
    // The quads add up to 1000 x 64 x 64 = 4,096,000 pixels, about 6.7 times the 640 x 960 target,
    // so blending outweighs the work per sprite. Sprite size equals cell size, so one texel lands
    // on about one pixel.
    const SceneDesc scene = makeScene(1000, 64, 64, 1, 1);
    const eng::Image atlas = makeAtlas(scene);
    buildEngineScene(t.device.get(), scene, atlas, true);
    // 960 is the target's height, which the raw side needs to turn the scene's y-up units into
    // y-down pixels.
    RawQuads raw(t.renderer(), scene, atlas, 960);
    // Has to come after buildEngineScene, which puts a fresh Director in place; a pointer taken
    // earlier would belong to the previous one.
    eng::Director* director = eng::Director::getInstance();
    auto engineFrame = [&] {
        const double t0 = nowMs();
        director->mainLoop(kDt, true);
        finishFrame(t.renderer());
        return nowMs() - t0;
    };
    // The whole frame counts here, vertex math, present and read-back included, so the time that
    // draw() returns is ignored.
    auto rawFrame = [&] {
        const double t0 = nowMs();
        raw.advance(kDt);
        raw.draw();
        SDL_RenderPresent(t.renderer());
        finishFrame(t.renderer());
        return nowMs() - t0;
    };
    std::vector<double> te, tr;
    // The engine is side A, so its times go to te and the raw ones to tr; swapping either pair
    // alone would turn the ratio upside down.
    alternate(plan.warmup, plan.rounds, plan.block, engineFrame, rawFrame, te, tr);
    Row row{"(a) 1000 x 64x64 rotated, " + t.name + ", frame", "ms"};
    // Below 1 the engine is the faster side. With medians of 10.5 ms and 10 ms the ratio is 1.05,
    // which still passes.
    row.engine = median(te), row.raw = median(tr), row.ratio = row.engine / row.raw;
    row.target = "<= 1.05", row.pass = row.ratio <= 1.05;
    return row;
}

// (b) CPU-bound: 100,000 spinning 8 x 8 sprites of one atlas; the engine's own time against
// the raw submit call, and the engine's time per node when nothing moves.
std::vector<Row> cpuBound(Target& t, const Plan& plan) {
    constexpr int kNodes = 100000;
    const SceneDesc scene = makeScene(kNodes, 8, 8, 8, 2);
    const eng::Image atlas = makeAtlas(scene);
    // Lives on this function's stack while the Director holds a pointer to it, so the Director has
    // to let go of it before the return.
    TimingDevice timing(*t.device);
    buildEngineScene(&timing, scene, atlas, true);
    RawQuads raw(t.renderer(), scene, atlas, 960);
    eng::Director* director = eng::Director::getInstance();
    auto engineFrame = [&] {
        const double t0 = nowMs();
        director->mainLoop(kDt, true);
        // The frame's time minus the time spent inside the device: 14 ms with 4 ms in the device
        // gives 10 ms. takeMs also sets its sum back to zero, so it must be called once per frame
        // or one frame's device time would be taken off the next.
        const double own = nowMs() - t0 - timing.takeMs();
        // Outside the timed part, but still needed: work left in the renderer's queue would
        // otherwise spill into the raw block that follows.
        finishFrame(t.renderer());
        return own;
    };
    // Filled as a side effect of rawFrame, so it also holds the warm-up frames; alternate() drops
    // just the values that are returned.
    std::vector<double> rawMath;
    auto rawFrame = [&] {
        const double t0 = nowMs();
        raw.advance(kDt);
        rawMath.push_back(nowMs() - t0);
        // This is the figure the engine is held against: the submit call alone, without the vertex
        // math before it or the present and read-back after it.
        const double submit = raw.draw();
        SDL_RenderPresent(t.renderer());
        finishFrame(t.renderer());
        return submit;
    };
    std::vector<double> te, tr;
    alternate(plan.warmup, plan.rounds, plan.block, engineFrame, rawFrame, te, tr);
    std::vector<Row> rows;
    Row moving{"(b) 100k x 8x8 moving, " + t.name + ": engine CPU vs submit", "ms"};
    moving.engine = median(te), moving.raw = median(tr), moving.ratio = moving.engine / moving.raw;
    moving.target = "<= 2.0", moving.pass = moving.ratio <= 2.0;
    rows.push_back(moving);

    Row perNode{"(b) 100k moving, " + t.name + ": engine per node", "ns"};
    // Milliseconds times 1e6 are nanoseconds, so 12 ms for 100,000 nodes is 120 ns each. The row
    // passes up to 150 ns, which is 15 ms a frame.
    perNode.engine = moving.engine * 1e6 / kNodes;
    // The raw side's counterpart is the time of advance() per quad, not the submit call. No ratio
    // is set, so that column stays a dash.
    perNode.raw = median(rawMath) * 1e6 / kNodes;
    perNode.target = "about 120", perNode.pass = perNode.engine <= 150;
    rows.push_back(perNode);

    buildEngineScene(&timing, scene, atlas, false);
    // engineFrame captured director by reference, so this assignment is what points it at the new,
    // motionless scene. Without it the lambda would go on using the Director that the rebuild
    // replaced.
    director = eng::Director::getInstance();
    std::vector<double> still;
    // There is no raw side to alternate with, so the loop does its own warm-up and then keeps as
    // many samples as the moving case, rounds x block.
    for (int i = 0; i < plan.warmup + plan.rounds * plan.block; ++i) {
        const double own = engineFrame();
        if (i >= plan.warmup) still.push_back(own);
    }
    Row unchanged{"(b) 100k unchanged, " + t.name + ": engine per node", "ns"};
    unchanged.engine = median(still) * 1e6 / kNodes;
    unchanged.target = "<= 30", unchanged.pass = unchanged.engine <= 30;
    rows.push_back(unchanged);
    // timing is destroyed on return, and the Director outlives this function.
    director->setRenderDevice(nullptr);
    return rows;
}

// (c) one atlas, one call: counted by the device, which counts SDL_RenderGeometry calls.
Row oneCall(Target& t) {
    const SceneDesc scene = makeScene(1000, 8, 8, 8, 3);
    buildEngineScene(t.device.get(), scene, makeAtlas(scene), false);
    eng::Director::getInstance()->drawScene();
    Row row{"(c) 1000 sprites of one atlas: SDL_RenderGeometry calls", "calls"};
    // The 1 is a constant, not a measurement: RawQuads submits a whole scene in one call. Nothing
    // is timed in this case.
    row.engine = t.device->getDrawCalls(), row.raw = 1;
    row.target = "== 1", row.pass = t.device->getDrawCalls() == 1;
    return row;
}

// (d) the headless setting the tests use, with an empty scene.
std::vector<Row> emptyFrame(const Plan& plan) {
    eng::HeadlessContext ctx({640, 960}, {640, 960});
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(eng::Scene::create());
    // The cast is unchecked and relies on the headless context drawing through an SdlRenderDevice;
    // the raw side needs that same renderer.
    SDL_Renderer* renderer = static_cast<eng::SdlRenderDevice*>(ctx.device())->sdlRenderer();
    auto engineFrame = [&] {
        const double t0 = nowMs();
        director->mainLoop(kDt, true);
        finishFrame(renderer);
        return nowMs() - t0;
    };
    // The least a drawn frame can be here: clear, present and the same read-back as the engine's.
    // The ratio is printed for information, while the pass depends on the engine's 0.2 ms alone.
    auto rawFrame = [&] {
        const double t0 = nowMs();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        finishFrame(renderer);
        return nowMs() - t0;
    };
    std::vector<double> te, tr;
    alternate(plan.warmup, plan.rounds, plan.block, engineFrame, rawFrame, te, tr);
    Row drawn{"(d) empty frame, headless software, drawn", "ms"};
    drawn.engine = median(te), drawn.raw = median(tr), drawn.ratio = drawn.engine / drawn.raw;
    drawn.target = "<= 0.2 ms", drawn.pass = drawn.engine <= 0.2;

    std::vector<double> ts;
    // No warm-up and no read-back: the Director has already run through the frames above, and a
    // step that draws nothing leaves nothing to wait for.
    for (int i = 0; i < plan.rounds * plan.block; ++i) {
        const double t0 = nowMs();
        ctx.step(kDt);
        ts.push_back(nowMs() - t0);
    }
    Row stepped{"(d) empty frame, headless, step without drawing", "ms"};
    stepped.engine = median(ts), stepped.target = "<= 0.2 ms", stepped.pass = stepped.engine <= 0.2;
    return {drawn, stepped};
}

// (e) a dialog's dim panel over the whole headless frame: SDL's own blended fill (snapping off,
// so the quad reaches SDL as it is) against the device's fill (engine/backend/BlendFill.h).
Row dimPanel(const Plan& plan) {
    eng::HeadlessContext ctx({640, 1136}, {640, 1136});
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    // An alpha of 150 out of 255 makes this a blended fill, and the panel covers the full 640 x
    // 1136 frame.
    scene->addChild(eng::LayerColor::create({43, 34, 64, 150}, 640, 1136));
    auto* device = static_cast<eng::SdlRenderDevice*>(ctx.device());
    SDL_Renderer* renderer = device->sdlRenderer();
    auto frameWith = [&](bool ownFill) {
        // Both sides share one device and take turns, so the switch is set for every frame, before
        // the clock starts.
        device->setPixelSnapping(ownFill);
        const double t0 = nowMs();
        director->mainLoop(kDt, true);
        finishFrame(renderer);
        return nowMs() - t0;
    };
    std::vector<double> own, sdl;
    alternate(plan.warmup, plan.rounds, plan.block, [&] { return frameWith(true); }, [&] { return frameWith(false); },
              own, sdl);
    // The last block ran with snapping off, so the device is put back to its own fill.
    device->setPixelSnapping(true);
    Row row{"(e) dim panel over 640x1136, headless: device fill vs SDL", "ms"};
    row.engine = median(own), row.raw = median(sdl), row.ratio = row.engine / row.raw;
    row.target = "<= 0.5", row.pass = row.ratio <= 0.5;
    return row;
}

// (f) the title's portrait: a 300x440 picture drawn at 198x290 every frame, by SDL's scaled
// drawing against a blit of the device's copy at the drawn size (SdlRenderDevice::drawScaledCopy).
Row scaledPicture(const Plan& plan) {
    eng::HeadlessContext ctx({640, 1136}, {640, 1136});
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    std::vector<uint8_t> rgba(300 * 440 * 4);
    // i moves in steps of 4, so alpha runs from 128 to 252 and no pixel is fully opaque; the
    // picture has to be blended everywhere.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = uint8_t(i * 7), rgba[i + 1] = uint8_t(i / 13), rgba[i + 2] = 90, rgba[i + 3] = uint8_t(128 + i % 128);
    eng::Image image;
    image.initWithRGBA(300, 440, std::move(rgba));
    eng::Sprite* portrait = eng::Sprite::createWithTexture(eng::Texture2D::createWithImage(image));
    // The scale is 0.66, which makes the height 440 x 0.66 = 290.4, the 290 of the row's name.
    portrait->setScale(198.0f / 300.0f);
    // The fractions keep the picture off whole pixel positions.
    portrait->setPosition(200.3f, 600.6f);
    scene->addChild(portrait);
    auto* device = static_cast<eng::SdlRenderDevice*>(ctx.device());
    SDL_Renderer* renderer = device->sdlRenderer();
    auto frameWith = [&](bool copies) {
        device->setScaledCopies(copies);
        const double t0 = nowMs();
        director->mainLoop(kDt, true);
        finishFrame(renderer);
        return nowMs() - t0;
    };
    std::vector<double> copied, scaled;
    alternate(plan.warmup, plan.rounds, plan.block, [&] { return frameWith(true); }, [&] { return frameWith(false); },
              copied, scaled);
    device->setScaledCopies(true);
    Row row{"(f) 300x440 picture at 198x290: copy vs scaled", "ms"};
    row.engine = median(copied), row.raw = median(scaled), row.ratio = row.engine / row.raw;
    row.target = "< 1", row.pass = row.ratio < 1;
    return row;
}

}  // namespace

// Each renderer gets its own hidden target for the sprite cases; the headless cases follow once
// those targets are gone. The table comes last, after all rows are in. Apart from a failed video
// start, which returns 1, the exit code is 0, also when a renderer is missing and its rows are
// left out.
int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    // --cpu N: only the CPU-bound rows on OpenGL, N rounds, for profiling and for comparing
    // engine changes with more samples than the whole table takes.
    const int cpuRounds = argc > 2 && std::strcmp(argv[1], "--cpu") == 0 ? std::atoi(argv[2]) : 0;
    // The final 0 keeps a driver that the environment already names.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // With batching, SDL queues draw commands until something flushes them, which is why the
    // frames are timed up to a read-back. The hints are set before a renderer exists, since SDL
    // looks at this one when it creates the renderer.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return 1;
    }
    const int q = quick ? 1 : 2;
    std::vector<Row> rows;
    if (cpuRounds > 0) {
        if (std::unique_ptr<Target> t = openTarget(true, 640, 960))
            for (Row& r : cpuBound(*t, Plan{2, cpuRounds, 3})) rows.push_back(r);
        resetDirector();
        printTable(rows);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    for (const bool opengl : {false, true}) {
        std::unique_ptr<Target> t = openTarget(opengl, 640, 960);
        if (!t) {
            std::printf("%s renderer not available: %s\n", opengl ? "OpenGL" : "software", SDL_GetError());
            continue;
        }
        std::printf("running on %s...\n", t->name.c_str());
        std::fflush(stdout);
        // OpenGL gets more frames than software: in a full run 8 rounds of 8, or 64 samples a
        // side, against 4 rounds of 3, or 12. --quick halves the rounds and leaves the block sizes
        // alone.
        rows.push_back(fillBound(*t, opengl ? Plan{5, 4 * q, 8} : Plan{2, 2 * q, 3}));
        for (Row& r : cpuBound(*t, opengl ? Plan{2, 2 * q, 3} : Plan{1, 2 * q, 2})) rows.push_back(r);
        if (!opengl) rows.push_back(oneCall(*t));
        // Must run while t is alive, because the current Director may still point at its device,
        // and t is destroyed at the end of this pass.
        resetDirector();
    }
    for (Row& r : emptyFrame(Plan{50, 5 * q, 100})) rows.push_back(r);
    rows.push_back(dimPanel(Plan{10, 5 * q, 20}));
    rows.push_back(scaledPicture(Plan{10, 5 * q, 20}));
    printTable(rows);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
