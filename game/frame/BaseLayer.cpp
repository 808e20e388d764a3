#include "game/frame/BaseLayer.h"

#include "game/frame/BaseNode.h"
#include "game/frame/GameManager.h"
#include "game/frame/LayerManager.h"

bool BaseLayer::init(void* data) {
    if (!eng::Layer::init()) return false;
    onCreate(data);
    LayerManager::getInstance()->addLayer(this);
    // Started after onCreate, so the layer hears of a new frame after its own layouts (and
    // the dialogs it made meanwhile) have followed it.
    designWatch_.start([this](const eng::Size& before, const eng::Size& after) {
        if (getContentSize() == before) setContentSize(after);
        GameManager::FrameResized change{before, after};
        onNotify(GameManager::kNotifyFrameResized, &change);
    });
    return true;
}

void BaseLayer::onEnter() { eng::Layer::onEnter(); }

void BaseLayer::onExit() { eng::Layer::onExit(); }

void BaseLayer::cleanup() {
    eng::Layer::cleanup();
    // The engine may clean a node up more than once; the layer is destroyed once.
    if (destroyed_) return;
    destroyed_ = true;
    // The registry's reference may be the last one: keep the layer alive until we return.
    eng::RefPtr<BaseLayer> self(this);
    designWatch_.stop();
    onDestroy();
    LayerManager::getInstance()->removeLayer(this);
}

BaseNode* BaseLayer::LoadUIFile(const std::string& path, bool flag) {
    BaseNode* node = BaseNode::create(path, flag);
    if (!node) return nullptr;
    node->setAnchorPoint(eng::Vec2::ZERO);
    node->setTouchCallback([this](eng::Ref* sender, const std::string& name, TouchType type) {
        onTouchEvent(sender, name, type);
    });
    return node;
}
