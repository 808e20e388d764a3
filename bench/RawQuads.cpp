/*
 * Draws the scene with plain SDL calls as the yardstick for the engine. The constructor uploads
 * the atlas and writes the indices once, since they depend on the quad count alone. After that a
 * frame is advance, which rewrites the vertices, followed by draw, which submits them. Presenting
 * and finishFrame are left to the caller.
 */
#include "RawQuads.h"

#include <cmath>

#include "BenchStats.h"

namespace bench {

RawQuads::RawQuads(SDL_Renderer* renderer, const SceneDesc& scene, const eng::Image& atlas, float frameHeight)
    : renderer_(renderer), scene_(scene), frameHeight_(frameHeight) {
    const int n = atlas.width();
    std::vector<uint8_t> argb(atlas.pixels().size());
    SDL_ConvertPixels(n, n, SDL_PIXELFORMAT_RGBA32, atlas.pixels().data(), n * 4, SDL_PIXELFORMAT_ARGB8888,
                      argb.data(), n * 4);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    SDL_UpdateTexture(texture_, nullptr, argb.data(), n * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    if (!(info.flags & SDL_RENDERER_SOFTWARE)) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);

    const size_t count = scene_.quads.size();
    vertices_.resize(count * 4);
    indices_.resize(count * 6);
    // The two triangles share the diagonal between corners 1 and 2. Quad 2 starts at vertex 8 and
    // so gets 8, 9, 10, 10, 9, 11.
    constexpr int kQuad[6] = {0, 1, 2, 2, 1, 3};
    for (size_t i = 0; i < count; ++i)
        for (int k = 0; k < 6; ++k) indices_[i * 6 + size_t(k)] = int(i * 4) + kQuad[k];
    // A zero step fills the vertices without turning anything, so draw may be called before the
    // first real advance.
    advance(0);
}

RawQuads::~RawQuads() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void RawQuads::advance(float dt) {
    const float atlas = float(scene_.atlasPixels), cell = float(scene_.cellPixels);
    constexpr float kCornerX[4] = {-0.5f, 0.5f, -0.5f, 0.5f}, kCornerY[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    for (size_t i = 0; i < scene_.quads.size(); ++i) {
        QuadDesc& q = scene_.quads[i];
        // The angle adds up in this object's own copy of the scene; the caller's SceneDesc keeps
        // its starting angles and can build another scene.
        q.rotation += q.spin * dt;
        const float rad = q.rotation * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
        const float u0 = float(q.cellX) * cell / atlas, u1 = u0 + cell / atlas;
        const float v0 = float(q.cellY) * cell / atlas, v1 = v0 + cell / atlas;
        // Corners 0 and 1 are the lower edge in y-up space, so they take v1, the bottom row of the
        // cell, because v grows downwards.
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v1, v1, v0, v0};
        SDL_Vertex* out = &vertices_[i * 4];
        for (int k = 0; k < 4; ++k) {
            const float lx = kCornerX[k] * q.size, ly = kCornerY[k] * q.size;
            // Clockwise in y-up space, then y flipped to the device.
            out[k].position = {q.x + lx * c + ly * s, frameHeight_ - (q.y - lx * s + ly * c)};
            out[k].color = {q.r, q.g, q.b, 255};
            out[k].tex_coord = {us[k], vs[k]};
        }
    }
}

double RawQuads::draw() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The clock starts after the clear, so the result covers the geometry call alone.
    const double t0 = nowMs();
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    return nowMs() - t0;
}

void finishFrame(SDL_Renderer* renderer) {
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

}  // namespace bench
