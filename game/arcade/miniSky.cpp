/*
 * Covers a width with whole, unscaled copies of one picture, centred as a row on the given point.
 */
#include "game/arcade/miniSky.h"

#include <cmath>

#include "engine/scene/Sprite.h"

void miniSky::addTo(eng::Node* parent, const char* file, float width, eng::Vec2 centre, int zOrder) {
    eng::Sprite* first = eng::Sprite::create(file);
    if (!first) return;
    const float tile = first->getContentSize().width;
    if (tile <= 0) return;
    const int tiles = static_cast<int>(std::ceil(width / tile));
    // For width 960, centre 480 and tile 400, three tiles start at -120, with centres at 80, 480
    // and 880.
    const float left = centre.x - tile * static_cast<float>(tiles) / 2;
    for (int i = 0; i < tiles; ++i) {
        eng::Sprite* strip = i == 0 ? first : eng::Sprite::create(file);
        strip->setPosition(left + tile * (static_cast<float>(i) + 0.5f), centre.y);
        parent->addChild(strip, zOrder);
    }
}
