#pragma once

#include <SDL.h>

#include <vector>

#include "BenchScene.h"

namespace bench {

// The reference: the scene's quads drawn with SDL alone, one SDL_RenderGeometry call a frame.
class RawQuads {
public:
    RawQuads(SDL_Renderer* renderer, const SceneDesc& scene, const eng::Image& atlas, float frameHeight);
    ~RawQuads();
    RawQuads(const RawQuads&) = delete;
    RawQuads& operator=(const RawQuads&) = delete;

    // Turns each quad by its spin over dt and writes its vertices (device pixels, y down).
    void advance(float dt);
    // Clears the target, then submits every quad in one call; returns the call's milliseconds.
    double draw();

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    SceneDesc scene_;
    float frameHeight_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// Reads one pixel, which makes the renderer finish everything queued before it.
void finishFrame(SDL_Renderer* renderer);

}  // namespace bench
