/*
 * Builds textures from pictures or decoded files and manages where their pixels live. A texture
 * with a source_ path drops its pixels in onUploaded and decodes the file again when asked, while
 * one without a path keeps them. Width, height and opacity stay set after the drop, and the size
 * serves to check a file that is read again.
 */
#include "engine/scene/Texture2D.h"

#include <utility>

#include "engine/base/Log.h"

namespace eng {

Texture2D* Texture2D::createWithImage(const Image& image) {
    if (image.empty()) return nullptr;
    auto* texture = new Texture2D();
    texture->setPixels(DevicePixels::fromImage(image));
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithPixels(DevicePixels pixels, std::string fullPath) {
    if (pixels.empty()) return nullptr;
    auto* texture = new Texture2D();
    texture->setPixels(std::move(pixels));
    texture->source_ = std::move(fullPath);
    texture->autorelease();
    return texture;
}

void Texture2D::setPixels(DevicePixels pixels) {
    width_ = pixels.width;
    height_ = pixels.height;
    opaque_ = pixels.opaque();
    pixels_ = std::move(pixels);
}

const DevicePixels* Texture2D::getDevicePixels() {
    if (!pixels_.empty()) return &pixels_;
    if (source_.empty()) return nullptr;
    DevicePixels again;
    // A file changed to other dimensions under a live texture would break its frames' rects.
    if (!again.decodeFile(source_) || again.width != width_ || again.height != height_) {
        log("can't read texture(%s) again", source_.c_str());
        return nullptr;
    }
    pixels_ = std::move(again);
    return &pixels_;
}

void Texture2D::onUploaded() {
    if (!source_.empty()) pixels_ = DevicePixels();
}

Image Texture2D::getImage() const {
    if (!pixels_.empty() || source_.empty()) return pixels_.toImage();
    DevicePixels again;
    // Being const, this doesn't store what it decodes, so each call after an upload reads the file
    // again.
    if (!again.decodeFile(source_) || again.width != width_ || again.height != height_) return Image();
    return again.toImage();
}

void Texture2D::setDeviceHandle(void* handle, void (*destroy)(void*)) {
    // The old handle goes through the destroy function it came with, before both are replaced.
    // Setting the same handle again frees nothing.
    if (deviceHandle_ && deviceHandle_ != handle && destroyHandle_) destroyHandle_(deviceHandle_);
    deviceHandle_ = handle;
    destroyHandle_ = destroy;
}

void Texture2D::updateImage(const Image& image) {
    setPixels(DevicePixels::fromImage(image));
    // Otherwise a later read would bring back the file's old picture.
    source_.clear();
    deviceDirty_ = true;
}

Texture2D::~Texture2D() {
    if (deviceHandle_ && destroyHandle_) destroyHandle_(deviceHandle_);
}

}  // namespace eng
