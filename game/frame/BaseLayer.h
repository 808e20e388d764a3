#pragma once

#include <string>

#include "engine/scene/DesignSizeWatch.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class BaseNode;

// Base of every screen and dialog: registered with LayerManager while alive, told about the
// back key when in front, receives broadcasts and the touches of its layout files' widgets.
class BaseLayer : public eng::Layer {
public:
    using TouchType = eng::ui::Widget::TouchEventType;

    virtual void backKeyPressed() {}
    virtual void onCreate(void* data) {}
    virtual void onDestroy() {}
    virtual void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {}
    virtual void onNotify(unsigned id, void* data) {}

    // Builds the content with onCreate, then registers: a layer created inside another's
    // onCreate is registered before its creator.
    virtual bool init(void* data);
    using eng::Layer::init;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Loads a layout wrapped in a BaseNode whose widget touches come to onTouchEvent. The
    // node is not added; the flag is carried along and has no effect.
    BaseNode* LoadUIFile(const std::string& path, bool flag = false);

protected:
    BaseLayer() = default;

private:
    bool destroyed_ = false;
    // Tells the layer (onNotify, GameManager::kNotifyFrameResized) when the frame's shape changes.
    eng::DesignSizeWatch designWatch_;
};
