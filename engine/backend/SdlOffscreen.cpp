#include <SDL.h>

#include <vector>

#include "engine/backend/SdlRenderDevice.h"
#include "engine/base/Log.h"

namespace eng {

// Offscreen targets of the SDL render device (clipping nodes with shaped stencils draw their
// content and stencil here and mask them on the CPU).
bool SdlRenderDevice::beginOffscreen(int width, int height) {
    if (!renderer_ || width <= 0 || height <= 0 || !SDL_RenderTargetSupported(renderer_)) return false;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        log("can't create a %dx%d offscreen target: %s", width, height, SDL_GetError());
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        log("can't draw offscreen: %s", SDL_GetError());
        SDL_DestroyTexture(texture);
        return false;
    }
    offscreens_.push_back({texture, previous, width, height, clip_, content_, clipping_});
    // The frame's clip and letter-box are in the frame's pixels; the offscreen picture has none.
    clipping_ = false;
    content_ = Rect();
    applyClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return true;
}

bool SdlRenderDevice::endOffscreen(Image& out) {
    if (offscreens_.empty()) return false;
    Offscreen top = offscreens_.back();
    offscreens_.pop_back();
    std::vector<uint8_t> rgba(size_t(top.width) * size_t(top.height) * 4);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), top.width * 4) == 0;
    if (!ok) log("reading an offscreen target failed: %s", SDL_GetError());
    SDL_SetRenderTarget(renderer_, top.previous);
    SDL_DestroyTexture(top.texture);
    // Changing the target resets the viewport to the whole of it.
    if (offscreens_.empty()) applyViewport();
    clip_ = top.clip;
    content_ = top.content;
    clipping_ = top.clipping;
    applyClip();
    return ok && out.initWithRGBA(top.width, top.height, std::move(rgba));
}

}  // namespace eng
