/*
 * Builds the sprite of one jewel and picks its picture from its colour and display mode. init and
 * setDisplayMode store the new values first and then call showFrame, which reads them.
 */
#include "game/arcade/jewels/miniJewelShape.h"

#include <cstdio>

#include "engine/scene/SpriteFrameCache.h"
#include "game/arcade/miniGameUtils.h"

namespace {
// Indexed by DisplayMode, so the order must follow that enum.
constexpr char kModeLetters[] = {'n', 'h', 'v'};
}

miniJewelShape* miniJewelShape::create(int row, int col) {
    return eng::createRef<miniJewelShape>(row, col, miniGameUtils::getRandomInt(0, kColours - 1));
}

miniJewelShape* miniJewelShape::create(int row, int col, int imgIndex) {
    return eng::createRef<miniJewelShape>(row, col, imgIndex);
}

// Colour 3 in horizontal mode gives "mini_jw_icon_3_h.png".
std::string miniJewelShape::frameName(int imgIndex, DisplayMode mode) {
    char name[32];
    std::snprintf(name, sizeof name, "mini_jw_icon_%d_%c.png", imgIndex, kModeLetters[mode]);
    return name;
}

// imgIndex is not checked; an index without a frame leaves a jewel with a size but no picture.
bool miniJewelShape::init(int row, int col, int imgIndex) {
    if (!eng::Sprite::init()) return false;
    row_ = row;
    col_ = col;
    imgIndex_ = imgIndex;
    showFrame();
    return true;
}

void miniJewelShape::setDisplayMode(DisplayMode mode) {
    mode_ = mode;
    showFrame();
}

void miniJewelShape::showFrame() {
    // Without its sheet the jewel still plays, at its cell's size (the cache logs the frame).
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName(imgIndex_, mode_)))
        setSpriteFrame(frame);
    else
        setContentSize({kSize, kSize});
}
