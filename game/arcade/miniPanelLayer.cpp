/*
 * Builds a hidden panel over a dimmed play area and lets the derived class decide when it blocks
 * touches. initPanel has to succeed first, because it creates both the panel sprite and the touch
 * listener that setTouchBlocking later switches.
 */
#include "game/arcade/miniPanelLayer.h"

#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/arcade/miniGameShared.h"

miniPanelLayer::~miniPanelLayer() {
    if (touches_ && touches_->isRegistered()) {
        // peekInstance may return null, so a panel destroyed after the director skips the removal.
        if (auto* director = eng::Director::peekInstance()) director->getEventDispatcher()->removeEventListener(touches_.get());
    }
}

bool miniPanelLayer::initPanel(uint8_t dimOpacity, const char* panelImage) {
    if (!eng::Layer::init()) return false;
    eng::Size area = miniGameShared::getInstance()->getPlayAreaSize();
    eng::LayerColor* dim = eng::LayerColor::create({0, 0, 0, dimOpacity}, area.width, area.height);
    dim->setPosition(0, 0);
    addChild(dim, 0);
    panel_ = eng::Sprite::create(panelImage);
    panel_->setPosition(area.width / 2, area.height / 2);
    addChild(panel_, 1);

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode code, eng::Event*) {
        if (code == eng::KeyCode::KEY_BACK) backKeyPressed();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    touches_ = eng::EventListenerTouchOneByOne::create();
    touches_->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    // Both flags start off and setTouchBlocking moves them together, so the hidden panel neither
    // claims touches nor keeps them from others.
    touches_->setEnabled(false);
    touches_->setSwallowTouches(false);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches_.get(), this);
    setVisible(false);
    return true;
}

void miniPanelLayer::setTouchBlocking(bool on) {
    // Before initPanel there is no listener, and the call does nothing.
    if (!touches_) return;
    touches_->setEnabled(on);
    touches_->setSwallowTouches(on);
}

bool miniPanelLayer::isTouchBlocking() const { return touches_ && touches_->isEnabled() && touches_->isSwallowTouches(); }

void miniPanelLayer::popIn(eng::Node* node) {
    // A pop still running would fight the new one over the scale. This also stops other actions on
    // the node.
    node->stopAllActions();
    node->setScale(0);
    node->runAction(eng::Sequence::create({eng::ScaleTo::create(0.25f, 1.1f), eng::ScaleTo::create(0.05f, 1.0f)}));
}
