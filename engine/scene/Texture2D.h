#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Image.h"

namespace eng {

// A picture the renderer can draw. The CPU copy of its pixels is kept (alpha hit tests,
// stencils, uploads to a device created later); the device texture is made on first draw.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(const Image& image);

    int getPixelsWide() const { return image_.width(); }
    int getPixelsHigh() const { return image_.height(); }
    Size getContentSize() const { return {float(image_.width()), float(image_.height())}; }
    const Image& getImage() const { return image_; }
    // True when every pixel is fully opaque (the renderer may skip blending).
    bool isOpaque() const { return opaque_; }

    // Device-side handle owned by the texture; the render device creates and frees it.
    void* deviceHandle() const { return deviceHandle_; }
    void setDeviceHandle(void* handle, void (*destroy)(void*));
    // Replaces the pixels (same or new size); the device copy is refreshed on next draw.
    void updateImage(const Image& image);
    bool isDeviceDirty() const { return deviceDirty_; }
    void clearDeviceDirty() { deviceDirty_ = false; }

    ~Texture2D() override;

private:
    Texture2D() = default;
    Image image_;
    bool opaque_ = false;
    void* deviceHandle_ = nullptr;
    void (*destroyHandle_)(void*) = nullptr;
    bool deviceDirty_ = true;
};

}  // namespace eng
