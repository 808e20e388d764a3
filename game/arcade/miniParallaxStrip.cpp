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
    for (eng::Sprite* part : parts_) part->setPositionX(part->getPositionX() - d);
    for (int i = 0; i < 2; ++i)
        if (parts_[i]->getPositionX() <= -width_) parts_[i]->setPositionX(parts_[1 - i]->getPositionX() + width_);
}
