#include "game/arcade/miniParallaxStrip.h"

#include "game/arcade/miniSheetSprite.h"

void miniParallaxStrip::build(eng::Node* parent, const char* frame, eng::Size canvas, float y, int zOrder) {
    for (int i = 0; i < 2; ++i) {
        parts_[i] = miniSheetSprite::create(frame, canvas);
        parts_[i]->setAnchorPoint({0, 0});
        if (i == 0) width_ = parts_[0]->getContentSize().width - 1;
        parts_[i]->setPosition(static_cast<float>(i) * width_, y);
        parent->addChild(parts_[i], zOrder);
    }
}

void miniParallaxStrip::scroll(float d) {
    if (!parts_[0] || width_ <= 0) return;
    // One offset places both parts, so rounding never opens a seam between them; both show
    // the same picture, so which one leads does not matter.
    offset_ -= d;
    while (offset_ <= -width_) offset_ += width_;
    parts_[0]->setPositionX(offset_);
    parts_[1]->setPositionX(offset_ + width_);
}
