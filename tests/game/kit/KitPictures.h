#pragma once

#include <string>
#include <vector>

#include "engine/media/Image.h"
#include "game/kit/KitFixture.h"

// Real picture bytes for tests: a w x h PNG of one colour.
inline std::string pngBytes(int w, int h, const std::string& scratchPath) {
    eng::Image image;
    image.initWithRGBA(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 200));
    image.saveToPNG(scratchPath);
    return KitFixture::readAll(scratchPath);
}
