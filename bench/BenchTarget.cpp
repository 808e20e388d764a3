/*
 * Opens the render targets and turns a SceneDesc into engine nodes for measuring. openTarget makes
 * the window first, then its renderer, then the device on top; the destructor goes the other way.
 * TimingDevice can stand between the Director and that device, summing the time of the four
 * forwarded drawing calls until takeMs collects it. buildEngineScene replaces the Director, so
 * pointers to the previous one must be fetched again afterwards.
 */
#include "BenchTarget.h"

#include "BenchStats.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Repeat.h"
#include "engine/action/TransformActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

namespace bench {

Target::~Target() {
    // The device uses a renderer made for this window, so it has to go before the window does.
    device.reset();
    if (window) SDL_DestroyWindow(window);
}

std::unique_ptr<Target> openTarget(bool opengl, int width, int height) {
    auto target = std::make_unique<Target>();
    target->name = opengl ? "OpenGL offscreen" : "software";
    target->window = SDL_CreateWindow("bench", 0, 0, width, height,
                                      SDL_WINDOW_HIDDEN | (opengl ? SDL_WINDOW_OPENGL : 0));
    if (!target->window) return nullptr;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(target->window, -1, opengl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    // Returning early still runs ~Target, which destroys the window and copes with a device that
    // was not made.
    if (!renderer) return nullptr;
    target->device = std::make_unique<eng::SdlRenderDevice>(renderer, nullptr);
    return target;
}

void TimingDevice::beginFrame(const eng::Color4B& clear) {
    const double t0 = nowMs();
    inner_.beginFrame(clear);
    ms_ += nowMs() - t0;
}

void TimingDevice::drawTriangles(eng::Texture2D* texture, const eng::Vertex* vertices, int vertexCount,
                                 const int* indices, int indexCount, eng::BlendMode blend) {
    const double t0 = nowMs();
    inner_.drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
    ms_ += nowMs() - t0;
}

void TimingDevice::setClipRect(const eng::Rect* pixels) {
    const double t0 = nowMs();
    inner_.setClipRect(pixels);
    ms_ += nowMs() - t0;
}

void TimingDevice::endFrame() {
    const double t0 = nowMs();
    inner_.endFrame();
    ms_ += nowMs() - t0;
}

void resetDirector() {
    // One sweep for all actions: stopping them node by node costs a scan of the manager each.
    if (eng::Director* director = eng::Director::peekInstance()) director->getActionManager()->removeAllActions();
    eng::Director::reset();
}

void buildEngineScene(eng::RenderDevice* device, const SceneDesc& scene, const eng::Image& atlas, bool spin) {
    using namespace eng;
    resetDirector();
    Director* director = Director::getInstance();
    director->setRenderDevice(device);
    director->setFrameSize(device->getPixelSize());
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::SHOW_ALL);
    Scene* root = Scene::create();
    Texture2D* texture = Texture2D::createWithImage(atlas);
    const float cell = float(scene.cellPixels);
    for (const QuadDesc& q : scene.quads) {
        Sprite* sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::create(texture, Rect(float(q.cellX) * cell, float(q.cellY) * cell, cell, cell)));
        // The sprite is one cell wide before scaling, so 8-unit quads cut from 8-pixel cells get
        // scale 1.
        sprite->setScale(q.size / cell);
        sprite->setPosition(q.x, q.y);
        sprite->setRotation(q.rotation);
        sprite->setColor(Color3B(q.r, q.g, q.b));
        // One second per RotateBy makes q.spin degrees per second, the same speed
        // RawQuads::advance applies with spin * dt.
        if (spin) sprite->runAction(RepeatForever::create(RotateBy::create(1.0f, q.spin)));
        root->addChild(sprite);
    }
    director->runWithScene(root);
}

}  // namespace bench
