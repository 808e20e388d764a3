#include "engine/scene/Texture2D.h"

namespace eng {
namespace {

bool allOpaque(const Image& image) {
    const std::vector<uint8_t>& px = image.pixels();
    for (size_t i = 3; i < px.size(); i += 4)
        if (px[i] != 255) return false;
    return !image.empty();
}

}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image) {
    if (image.empty()) return nullptr;
    auto* texture = new Texture2D();
    texture->image_ = image;
    texture->opaque_ = allOpaque(image);
    texture->autorelease();
    return texture;
}

void Texture2D::setDeviceHandle(void* handle, void (*destroy)(void*)) {
    if (deviceHandle_ && deviceHandle_ != handle && destroyHandle_) destroyHandle_(deviceHandle_);
    deviceHandle_ = handle;
    destroyHandle_ = destroy;
}

void Texture2D::updateImage(const Image& image) {
    image_ = image;
    opaque_ = allOpaque(image);
    deviceDirty_ = true;
}

Texture2D::~Texture2D() {
    if (deviceHandle_ && destroyHandle_) destroyHandle_(deviceHandle_);
}

}  // namespace eng
