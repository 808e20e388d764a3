#include "engine/media/Image.h"

#include "engine/media/DevicePixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

namespace eng {
namespace {

// SDL_PIXELFORMAT_RGBA32 names the byte order r, g, b, a whatever the machine's endianness.
constexpr Uint32 kByteOrderRGBA = SDL_PIXELFORMAT_RGBA32;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool copySurface(SDL_Surface* decoded, int& width, int& height, std::vector<uint8_t>& pixels) {
    if (!decoded) return false;
    SurfacePtr owned(decoded);
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded, kByteOrderRGBA, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) return false;
    const size_t rowBytes = size_t(rgba->w) * 4;
    std::vector<uint8_t> out(rowBytes * size_t(rgba->h));
    SDL_LockSurface(rgba.get());
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.data() + size_t(y) * rowBytes, src + size_t(y) * size_t(rgba->pitch), rowBytes);
    SDL_UnlockSurface(rgba.get());
    width = rgba->w;
    height = rgba->h;
    pixels = std::move(out);
    return true;
}

// The decoder's surface converted in one pass into the device's words; palette surfaces go
// through a converted surface first, since SDL_ConvertPixels takes no palette.
bool toDeviceWords(SDL_Surface* decoded, DevicePixels& out) {
    if (!decoded) return false;
    SurfacePtr owned(decoded);
    if (decoded->w <= 0 || decoded->h <= 0) return false;
    SurfacePtr direct;
    SDL_Surface* source = decoded;
    if (decoded->format->palette) {
        direct.reset(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!direct) return false;
        source = direct.get();
    }
    std::vector<uint32_t> words(size_t(source->w) * size_t(source->h));
    SDL_LockSurface(source);
    const int rc = SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels, source->pitch,
                                     SDL_PIXELFORMAT_ARGB8888, words.data(), source->w * 4);
    SDL_UnlockSurface(source);
    if (rc != 0) return false;
    out.width = source->w;
    out.height = source->h;
    out.words = std::move(words);
    return true;
}

}  // namespace

bool DevicePixels::decodeFile(const std::string& fullPath) {
    if (fullPath.empty()) return false;
    // Opened here rather than by SDL for the same reason as saveToPNG: decodes run on workers.
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) return false;
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        std::fclose(file);
        return false;
    }
    return toDeviceWords(IMG_Load_RW(rw, 1), *this);
}

bool DevicePixels::decodeBytes(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return false;
    return toDeviceWords(IMG_Load_RW(rw, 1), *this);
}

bool Image::initWithFile(const std::string& fullPath) {
    if (fullPath.empty()) return false;
    return copySurface(IMG_Load(fullPath.c_str()), width_, height_, pixels_);
}

bool Image::initWithBytes(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return false;
    return copySurface(IMG_Load_RW(rw, 1), width_, height_, pixels_);
}

void Image::releaseThreadState() { SDL_TLSCleanup(); }

bool Image::initWithRGBA(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

bool Image::saveToPNG(const std::string& fullPath) const {
    if (empty() || fullPath.empty()) return false;
    // The surface only borrows the pixels; IMG_SavePNG does not write through it.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                          32, width_ * 4, kByteOrderRGBA));
    if (!surface) return false;
    // Opened here rather than by SDL: captures save on worker threads, where an SDL error
    // message would be kept in thread storage that SDL never frees for threads it did not start.
    FILE* file = std::fopen(fullPath.c_str(), "wb");
    if (!file) return false;
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        std::fclose(file);
        return false;
    }
    const bool written = IMG_SavePNG_RW(surface.get(), rw, 0) == 0;
    // The close flushes the last bytes: a full disk is seen only there.
    const bool closed = SDL_RWclose(rw) == 0;
    if (written && closed) return true;
    // No half-written picture is left behind for a reader to trip on (a device stays).
    std::error_code ec;
    if (std::filesystem::is_regular_file(fullPath, ec)) std::remove(fullPath.c_str());
    return false;
}

namespace {
// An SDL stream that appends whatever is written to a string: PNG encoding goes to memory.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 stringSize(SDL_RWops* rw) { return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }
// Writing only ever appends: a seek reports the end and moves nowhere else.
Sint64 seekAtEnd(SDL_RWops* rw, Sint64, int) { return stringSize(rw); }
size_t readNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
int closeStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool Image::encodePNG(std::string& out) const {
    out.clear();
    if (empty()) return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                          32, width_ * 4, kByteOrderRGBA));
    if (!surface) return false;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->size = stringSize;
    rw->seek = seekAtEnd;
    rw->read = readNothing;
    rw->write = appendToString;
    rw->close = closeStream;
    rw->hidden.unknown.data1 = &out;
    const bool written = IMG_SavePNG_RW(surface.get(), rw, 1) == 0;
    if (!written) out.clear();
    return written && !out.empty();
}

uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace eng
