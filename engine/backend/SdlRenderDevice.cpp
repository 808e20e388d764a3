#include "engine/backend/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/backend/BlendFill.h"
#include "engine/backend/DriverAllocations.h"
#include "engine/backend/PixelSnap.h"
#include "engine/base/Log.h"
#include "engine/scene/Texture2D.h"

namespace eng {

// Shared by the device and the texture records it creates. The record is kept by shared_ptr, so
// the flag can still be read after the device is gone.
struct SdlRenderDevice::Liveness {
    bool alive = true;
};

namespace {

static_assert(sizeof(Color4B) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

// Indexed by BlendMode.
constexpr SDL_BlendMode kBlendModes[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_NONE,
                                         SDL_BLENDMODE_MOD};

// Textures are stored in the renderers' first-choice format, so the software blitter needs
// no per-pixel conversion.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// A quad's corners relative to the whole pixel at the top-left of its bounds, and its texels:
// two draws with equal keys cover and sample the same pixels.
struct ScaledKey {
    float x[4], y[4], u[4], v[4];
    bool operator==(const ScaledKey&) const = default;
};

// A texture can outlive its device (caches survive a test's window); it then only frees
// this record, since SDL freed the texture with its renderer.
template <class Liveness>
struct DeviceTexture {
    SDL_Texture* texture;
    std::shared_ptr<Liveness> owner;
    int width, height;
    // The texture as last drawn scaled, at its drawn size (SdlRenderDevice::drawScaledCopy).
    SDL_Texture* scaled = nullptr;
    ScaledKey scaledKey{}, lastKey{};
    unsigned lastFrame = 0;
    bool drawnBefore = false;

    void dropScaled() {
        if (scaled && owner->alive) SDL_DestroyTexture(scaled);
        scaled = nullptr;
        drawnBefore = false;
    }
};

template <class Liveness>
void destroyDeviceTexture(void* handle) {
    auto* t = static_cast<DeviceTexture<Liveness>*>(handle);
    t->dropScaled();
    if (t->owner->alive) SDL_DestroyTexture(t->texture);
    delete t;
}

// Textures already hold the device's format: an upload is one copy.
bool uploadPixels(SDL_Texture* texture, const DevicePixels& pixels) {
    return SDL_UpdateTexture(texture, nullptr, pixels.words.data(), pixels.width * 4) == 0;
}

// Rounds the edges rather than the size, so rectangles that share an edge still meet. From 10.4 to
// 15.6 gives x 10 and width 6; a neighbour starting at 15.6 starts at 16, with no gap or overlap.
SDL_Rect toPixels(const Rect& r) {
    const int x0 = int(std::lround(r.getMinX())), y0 = int(std::lround(r.getMinY()));
    const int x1 = int(std::lround(r.getMaxX())), y1 = int(std::lround(r.getMaxY()));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The renderer's quads-only batches: every four vertices are one quad's two triangles.
bool isQuadList(const int* indices, int vertexCount, int indexCount) {
    constexpr int kQuad[6] = {0, 1, 2, 2, 1, 3};
    if (vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return false;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] != i / 6 * 4 + kQuad[i % 6]) return false;
    return true;
}

// Rectangles that don't meet come out with a width or height of zero or less, which applyClip
// tests for, so SDL's own answer can be dropped.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    SDL_IntersectRect(&a, &b, &out);
    return out;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target), liveness_(std::make_shared<Liveness>()) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderDevice::~SdlRenderDevice() {
    // Must come first: destroying the renderer frees its textures, and records released later must
    // see the flag down or they would destroy them a second time. The surface goes last because
    // the renderer draws into it.
    liveness_->alive = false;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

Size SdlRenderDevice::getTargetSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

Size SdlRenderDevice::getPixelSize() const {
    // An offscreen picture is its own space.
    if (frame_.size.width > 0 && offscreens_.empty()) return frame_.size;
    return getTargetSize();
}

// A frame that is empty or covers the target is stored as an empty Rect, so later code needs only
// the width test. In an 800x600 target, a frame at x 200, 400 wide and 600 high is kept. During
// offscreen drawing the viewport is left alone, since it would then apply to the offscreen
// picture.
void SdlRenderDevice::setFrame(const Rect& pixels) {
    const Size target = getTargetSize();
    const bool whole = pixels.size.width <= 0 || pixels.size.height <= 0 ||
                       (pixels.getMinX() <= 0 && pixels.getMinY() <= 0 && pixels.getMaxX() >= target.width &&
                        pixels.getMaxY() >= target.height);
    frame_ = whole ? Rect() : pixels;
    if (offscreens_.empty()) applyViewport();
}

void SdlRenderDevice::setBackdrop(Texture2D* tile, Color4B base, Color4B tint) {
    backdropTile_ = tile;
    backdropBase_ = base;
    backdropTint_ = tint;
}

// With a viewport set, later coordinates count from the frame's corner, so batches, fills and
// clips need no offset of their own.
void SdlRenderDevice::applyViewport() {
    if (frame_.size.width <= 0) {
        SDL_RenderSetViewport(renderer_, nullptr);
        return;
    }
    const SDL_Rect r = toPixels(frame_);
    SDL_RenderSetViewport(renderer_, &r);
}

// The window around the frame: the base colour, then the tile repeated over it.
void SdlRenderDevice::drawBackdrop() {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, backdropBase_.r, backdropBase_.g, backdropBase_.b, 255);
    SDL_RenderClear(renderer_);
    auto* texture = backdropTile_ ? static_cast<SDL_Texture*>(textureFor(backdropTile_)) : nullptr;
    if (texture) {
        const Image& image = backdropTile_->getImage();
        const Size target = getTargetSize();
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, backdropTint_.r, backdropTint_.g, backdropTint_.b);
        SDL_SetTextureAlphaMod(texture, backdropTint_.a);
        const SDL_Rect frame = toPixels(frame_);
        // Tiles line up with the frame's centre, so the pattern sits evenly on both sides.
        const int tw = image.width(), th = image.height();
        // With a frame at x 200, 400 wide, and a 64 pixel tile, the centre is 400, 400 % 64 is 16
        // and ox is -48; the eighth tile then starts exactly at 400. Subtracting a whole tile
        // makes the first one begin left of the target's edge, so no strip stays bare.
        const int ox = ((frame.x + frame.w / 2) % tw) - tw, oy = ((frame.y + frame.h / 2) % th) - th;
        for (int y = oy; y < int(target.height); y += th)
            for (int x = ox; x < int(target.width); x += tw) {
                const SDL_Rect dst{x, y, tw, th};
                // The frame covers its own part; only the boxes need the picture.
                SDL_Rect overlap;
                // Only tiles wholly inside the frame are skipped. One that straddles the border is
                // drawn whole, and beginFrame's fill then paints over the inner part.
                if (SDL_IntersectRect(&dst, &frame, &overlap) && SDL_RectEquals(&overlap, &dst)) continue;
                SDL_RenderCopy(renderer_, texture, nullptr, &dst);
            }
        // The texture stays with its Texture2D and may be drawn elsewhere, so the tint must not
        // remain on it.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    // beginFrame fills the frame from 0,0 next, which lands in the right place only with the
    // frame's viewport back on.
    applyViewport();
}

// The half pixel of slack absorbs rounding in the caller's layout: in a 640 wide space, 0.3 to
// 639.7 still counts as whole. The comparison uses the size at the time of the call, so a frame
// should be set before its content rectangle. The new clip takes hold at the next applyClip.
void SdlRenderDevice::setContentRect(const Rect& pixels) {
    const Size size = getPixelSize();
    const bool whole = pixels.size.width <= 0 || pixels.size.height <= 0 ||
                       (pixels.getMinX() <= 0.5f && pixels.getMinY() <= 0.5f &&
                        pixels.getMaxX() >= size.width - 0.5f && pixels.getMaxY() >= size.height - 0.5f);
    content_ = whole ? Rect() : pixels;
}

void SdlRenderDevice::beginFrame(const Color4B& clear) {
    drawCalls_ = 0;
    ++frames_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool barred = content_.size.width > 0;
    if (frame_.size.width > 0) {
        // Clearing would wipe the backdrop: the frame is filled instead.
        drawBackdrop();
        const Size size = frame_.size;
        const SDL_Rect all{0, 0, int(size.width), int(size.height)};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        if (barred) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &all);
        }
        const SDL_Rect area = barred ? toPixels(content_) : all;
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(renderer_, &area);
    } else if (barred) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect area = toPixels(content_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(renderer_, &area);
    } else {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    }
    clipping_ = false;
    applyClip();
}

// The rectangle is copied, so the pointer need only last for the call. Null lifts the caller's
// clip, yet drawing stays inside the content rectangle.
void SdlRenderDevice::setClipRect(const Rect* pixels) {
    clipping_ = pixels != nullptr;
    if (pixels) clip_ = *pixels;
    applyClip();
}

void SdlRenderDevice::applyClip() {
    const bool barred = content_.size.width > 0;
    if (!clipping_ && !barred) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = clipping_ ? toPixels(clip_) : toPixels(content_);
    // A clip from x 0 to 100 over content starting at 80 leaves 80 to 100. When nothing is left,
    // SDL keeps its former clip, which does no harm because drawTriangles returns early.
    if (clipping_ && barred) r = intersect(r, toPixels(content_));
    // SDL reads an empty clip rectangle as "no clipping", so an empty clip skips drawing instead.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &r);
}

void* SdlRenderDevice::textureFor(Texture2D* texture) {
    using Handle = DeviceTexture<Liveness>;
    auto* handle = static_cast<Handle*>(texture->deviceHandle());
    const bool mine = handle && handle->owner == liveness_;
    if (mine && !texture->isDeviceDirty()) return handle->texture;
    const DevicePixels* pixels = texture->getDevicePixels();
    if (!pixels) return nullptr;
    if (mine && handle->width == pixels->width && handle->height == pixels->height) {
        handle->dropScaled();
        if (!uploadPixels(handle->texture, *pixels)) log("texture upload failed: %s", SDL_GetError());
        texture->clearDeviceDirty();
        texture->onUploaded();
        return handle->texture;
    }
    SDL_Texture* created =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, pixels->width, pixels->height);
    if (!created || !uploadPixels(created, *pixels)) {
        log("can't create a %dx%d texture: %s", pixels->width, pixels->height, SDL_GetError());
        if (created) SDL_DestroyTexture(created);
        return nullptr;
    }
    if (!software_) SDL_SetTextureScaleMode(created, SDL_ScaleModeLinear);
    texture->setDeviceHandle(new Handle{created, liveness_, pixels->width, pixels->height},
                             &destroyDeviceTexture<Liveness>);
    texture->clearDeviceDirty();
    texture->onUploaded();
    return created;
}

void SdlRenderDevice::prepareTexture(Texture2D* texture) {
    if (texture) textureFor(texture);
}

void SdlRenderDevice::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, BlendMode blend) {
    if (clipEmpty_ || !vertices || vertexCount <= 0 || indexCount <= 0) return;
    if (!texture && blend == BlendMode::Alpha && vertexCount == 4 && blendFillQuad(vertices, indices, indexCount)) {
        ++drawCalls_;
        return;
    }
    const SDL_BlendMode mode = kBlendModes[size_t(blend)];
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = static_cast<SDL_Texture*>(textureFor(texture));
        if (!sdlTexture) return;
        SDL_SetTextureBlendMode(sdlTexture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (sdlTexture && vertexCount == 4 && isQuadList(indices, 4, indexCount) &&
        drawScaledCopy(texture, vertices, blend)) {
        ++drawCalls_;
        return;
    }
    if (software_ && pixelSnapping_ && isQuadList(indices, vertexCount, indexCount))
        vertices = snappedQuads(texture, vertices, vertexCount);
    constexpr int stride = int(sizeof(Vertex));
    const auto* colors = reinterpret_cast<const SDL_Color*>(&vertices->color);
    SDL_RenderGeometryRaw(renderer_, sdlTexture, &vertices->x, stride, colors, stride,
                          sdlTexture ? &vertices->u : nullptr, stride, vertexCount, indices, indexCount,
                          int(sizeof(int)));
    ++drawCalls_;
}

// The batch is copied only once a quad in it snaps: batches of turning sprites go out as they are.
const Vertex* SdlRenderDevice::snappedQuads(Texture2D* texture, const Vertex* vertices, int vertexCount) {
    const int w = texture ? texture->getPixelsWide() : 0, h = texture ? texture->getPixelsHigh() : 0;
    bool copied = false;
    for (int q = 0; q < vertexCount; q += 4) {
        Vertex quad[4];
        std::copy(vertices + q, vertices + q + 4, quad);
        if (!snapQuadToPixels(quad, w, h)) continue;
        if (!copied) snapped_.assign(vertices, vertices + vertexCount);
        copied = true;
        std::copy(quad, quad + 4, snapped_.begin() + q);
    }
    return copied ? snapped_.data() : vertices;
}

// A picture drawn scaled, the same way frame after frame (the title's portraits: 300x440 shown
// at 198x290), costs the software renderer its scaled drawing of every pixel in every frame,
// about twice a plain blit. The second frame in a row that draws a texture's only quad
// of a batch at the same size and sub-pixel offset makes a copy of it at its drawn size, drawn
// by SDL itself (so it covers and samples the very pixels the scaled draw would), and from
// then on that copy is blitted at one texel per pixel with the quad's colour: the title's idle
// frame, bench/title ("title steady frame"); mirabel_bench_render row (f). One copy a texture,
// dropped with it, when it is uploaded again, or replaced when the drawn size settles on
// another; a scale that changes every frame (a pop-in) never makes one. Only where it is the
// same picture: one colour over the quad, blended normally or added (a blit of the copy leaves
// the pixels around the quad as they are), no bigger than the texture, and not already drawn
// at one texel per pixel (those are blitted as they are, snappedQuads).
bool SdlRenderDevice::drawScaledCopy(Texture2D* texture, const Vertex* q, BlendMode blend) {
    if (!software_ || !scaledCopies_ || !offscreens_.empty()) return false;
    if (blend != BlendMode::Alpha && blend != BlendMode::Additive) return false;
    for (int c = 1; c < 4; ++c)
        if (!(q[c].color == q[0].color)) return false;
    using Handle = DeviceTexture<Liveness>;
    auto* handle = static_cast<Handle*>(texture->deviceHandle());
    if (!handle || handle->owner != liveness_) return false;
    Vertex snapped[4];
    std::copy(q, q + 4, snapped);
    if (snapQuadToPixels(snapped, handle->width, handle->height)) return false;
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int c = 1; c < 4; ++c) {
        minX = std::min(minX, q[c].x), maxX = std::max(maxX, q[c].x);
        minY = std::min(minY, q[c].y), maxY = std::max(maxY, q[c].y);
    }
    const float ox = std::floor(minX), oy = std::floor(minY);
    const int w = int(std::ceil(maxX) - ox), h = int(std::ceil(maxY) - oy);
    if (w <= 0 || h <= 0 || long(w) * h > long(handle->width) * handle->height) return false;
    ScaledKey key;
    for (int c = 0; c < 4; ++c) key.x[c] = q[c].x - ox, key.y[c] = q[c].y - oy, key.u[c] = q[c].u, key.v[c] = q[c].v;
    if (!(handle->scaled && key == handle->scaledKey)) {
        // Only a draw that repeats the previous frame's makes a copy.
        const bool settled = handle->drawnBefore && key == handle->lastKey && handle->lastFrame + 1 == frames_;
        handle->lastKey = key, handle->lastFrame = frames_, handle->drawnBefore = true;
        Vertex local[4];
        for (int c = 0; c < 4; ++c) local[c] = {key.x[c], key.y[c], Color4B::WHITE, key.u[c], key.v[c]};
        if (!settled || !makeScaledCopy(handle->texture, local, w, h, handle->scaled)) return false;
        handle->scaledKey = key;
    }
    handle->lastKey = key, handle->lastFrame = frames_;
    SDL_Texture* copy = handle->scaled;
    SDL_SetTextureBlendMode(copy, kBlendModes[size_t(blend)]);
    SDL_SetTextureColorMod(copy, q[0].color.r, q[0].color.g, q[0].color.b);
    SDL_SetTextureAlphaMod(copy, q[0].color.a);
    const SDL_Rect to{int(ox), int(oy), w, h};
    SDL_RenderCopy(renderer_, copy, nullptr, &to);
    ++scaledCopyDraws_;
    return true;
}

// Draws the quad (corners relative to the copy's top-left) into a new transparent w x h target
// with no blending and no colour, so the copy holds the texels the scaled draw would blend.
bool SdlRenderDevice::makeScaledCopy(SDL_Texture* source, const Vertex local[4], int w, int h, SDL_Texture*& copy) {
    SDL_Texture* made = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return false;
    if (SDL_SetRenderTarget(renderer_, made) != 0) {
        SDL_DestroyTexture(made);
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    constexpr int kQuad[6] = {0, 1, 2, 2, 1, 3};
    constexpr int stride = int(sizeof(Vertex));
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderGeometryRaw(renderer_, source, &local[0].x, stride, reinterpret_cast<const SDL_Color*>(&local[0].color),
                          stride, &local[0].u, stride, 4, kQuad, 6, int(sizeof(int)));
    SDL_SetRenderTarget(renderer_, nullptr);
    // Changing the target resets the viewport and the clip.
    applyViewport();
    applyClip();
    if (copy) SDL_DestroyTexture(copy);
    copy = made;
    return true;
}

// A whole-pixel rectangle of one colour over the headless target is blended here instead of by
// SDL (engine/backend/BlendFill.h): the queued drawing goes out first, then the same clip and
// viewport SDL would use decide which pixels change.
bool SdlRenderDevice::blendFillQuad(const Vertex* vertices, const int* indices, int indexCount) {
    if (!software_ || !pixelSnapping_ || !offscreens_.empty() || !isQuadList(indices, 4, indexCount)) return false;
    // The software renderer draws into the bare surface, or into its hidden window's surface.
    SDL_Window* window = target_ ? nullptr : SDL_RenderGetWindow(renderer_);
    SDL_Surface* surface = target_ ? target_ : window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || SDL_MUSTLOCK(surface) || surface->format->format != SDL_PIXELFORMAT_RGB888) return false;
    Vertex q[4];
    std::copy(vertices, vertices + 4, q);
    for (int c = 1; c < 4; ++c)
        if (!(q[c].color == q[0].color)) return false;
    if (!snapQuadToPixels(q, 0, 0)) return false;
    // Corners bottom-left, bottom-right, top-left, top-right; y grows downwards.
    SDL_Rect area{int(q[2].x), int(q[2].y), int(q[1].x - q[0].x), int(q[0].y - q[2].y)};
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    area = intersect(area, {0, 0, viewport.w, viewport.h});
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        area = intersect(area, clip);
    }
    area.x += viewport.x;
    area.y += viewport.y;
    area = intersect(area, {0, 0, surface->w, surface->h});
    SDL_RenderFlush(renderer_);
    if (area.w > 0 && area.h > 0) {
        const int pitch = surface->pitch / 4;
        auto* pixels = static_cast<uint32_t*>(surface->pixels) + area.y * pitch + area.x;
        blendFillRGB888(pixels, pitch, area.w, area.h, q[0].color);
    }
    return true;
}

void SdlRenderDevice::endFrame() {
    if (keepNext_) {
        keepNext_ = false;
        hasKept_ = readTarget(kept_);
    }
    const DriverAllocations driverAllocations;
    SDL_RenderPresent(renderer_);
}

// The kept copy is handed out once; the next call reads the live target.
bool SdlRenderDevice::readWindow(Image& out) {
    if (hasKept_) {
        hasKept_ = false;
        out = std::move(kept_);
        kept_ = Image();
        return true;
    }
    return readTarget(out);
}

bool SdlRenderDevice::readPixels(Image& out) {
    Image window;
    if (!readWindow(window)) return false;
    if (frame_.size.width <= 0) {
        out = std::move(window);
        return true;
    }
    const SDL_Rect r = toPixels(frame_);
    std::vector<uint8_t> rgba(size_t(r.w) * size_t(r.h) * 4);
    const std::vector<uint8_t>& all = window.pixels();
    for (int y = 0; y < r.h; ++y) {
        // In an 800 wide window with the frame at 200,0, row 0 starts at byte 800 and row 1 at
        // (800 + 200) * 4 = 4000.
        const size_t from = (size_t(r.y + y) * size_t(window.width()) + size_t(r.x)) * 4;
        std::copy_n(all.begin() + std::ptrdiff_t(from), size_t(r.w) * 4, rgba.begin() + std::ptrdiff_t(y) * r.w * 4);
    }
    return out.initWithRGBA(r.w, r.h, std::move(rgba));
}

bool SdlRenderDevice::readTarget(Image& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    // The whole target, whatever part of it the frame's viewport covers.
    SDL_RenderSetViewport(renderer_, nullptr);
    const SDL_Rect all{0, 0, w, h};
    const bool ok = SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    // Before the check on ok, so the frame's viewport returns after a failed read too.
    applyViewport();
    if (!ok) {
        log("reading the frame failed: %s", SDL_GetError());
        return false;
    }
    return out.initWithRGBA(w, h, std::move(rgba));
}

}  // namespace eng
