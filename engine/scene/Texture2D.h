#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/media/DevicePixels.h"
#include "engine/media/Image.h"

namespace eng {

// A picture the renderer can draw, held in the device's pixel format; the device texture is
// made on first draw (or when a preload asks). A texture decoded from a file frees its CPU
// copy once a device holds it, and reads the file again when the pixels are asked for (a
// later device, getImage()); textures made from pictures in memory (labels, masks, tests)
// keep theirs, since there is nothing to read them back from.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(const Image& image);
    // Pixels decoded from fullPath, which is read again when they are needed after an upload.
    static Texture2D* createWithPixels(DevicePixels pixels, std::string fullPath);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // True when every pixel is fully opaque (the renderer may skip blending).
    bool isOpaque() const { return opaque_; }

    // The pixels for an upload: the CPU copy, or the file read again; null when neither is
    // there (the file went away), after a log line.
    const DevicePixels* getDevicePixels();
    // A device calls this once it holds the pixels: a file-backed texture frees its CPU copy.
    void onUploaded();
    bool hasCpuCopy() const { return !pixels_.empty(); }
    // The pixels as RGBA rows from the top, read on demand; empty when they cannot be had.
    Image getImage() const;

    // Device-side handle owned by the texture; the render device creates and frees it.
    void* deviceHandle() const { return deviceHandle_; }
    void setDeviceHandle(void* handle, void (*destroy)(void*));
    // Replaces the pixels (same or new size); the device copy is refreshed on next draw, and
    // the texture keeps them from now on.
    void updateImage(const Image& image);
    bool isDeviceDirty() const { return deviceDirty_; }
    void clearDeviceDirty() { deviceDirty_ = false; }

    ~Texture2D() override;

private:
    Texture2D() = default;
    void setPixels(DevicePixels pixels);

    int width_ = 0, height_ = 0;
    DevicePixels pixels_;
    // The file the pixels came from; empty for pictures made in memory.
    std::string source_;
    bool opaque_ = false;
    void* deviceHandle_ = nullptr;
    void (*destroyHandle_)(void*) = nullptr;
    bool deviceDirty_ = true;
};

}  // namespace eng
