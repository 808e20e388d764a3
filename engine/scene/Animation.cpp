/*
 * Builds the frame list of an animation from sprite frames or whole image files and adds up its
 * length in delay units.
 */
#include "engine/scene/Animation.h"

#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace eng {

Animation* Animation::create() { return createRef<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    return createRef<Animation>(frames, delayPerUnit, loops);
}

Animation::~Animation() = default;

// Frames go through addSpriteFrame, so nulls are dropped and the list can end up shorter than the
// input.
bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.push_back({frame, 1});
}

void Animation::addSpriteFrameWithFile(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    // The frame's rectangle starts at the origin and spans the texture's content size.
    if (texture) addSpriteFrame(SpriteFrame::create(texture, {Vec2::ZERO, texture->getContentSize()}));
}

// Three frames of 1 unit give 3; at 0.2 seconds per unit getDuration() returns 0.6.
float Animation::getTotalDelayUnits() const {
    float units = 0;
    for (const AnimationFrame& f : frames_) units += f.delayUnits;
    return units;
}

}  // namespace eng
