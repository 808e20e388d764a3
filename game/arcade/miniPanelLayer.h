#pragma once

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace eng {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace eng

// What the chooser, the slot picker and the game-over panel share: created hidden, a back-key
// listener, a touch listener (created off) that claims every touch while on so nothing below
// hears it, a dimmed backdrop and the panel's pop-in.
class miniPanelLayer : public eng::Layer {
public:
    virtual void backKeyPressed() = 0;
    eng::Sprite* getPanel() const { return panel_; }
    bool isTouchBlocking() const;

protected:
    miniPanelLayer() = default;
    ~miniPanelLayer() override;
    bool initPanel(uint8_t dimOpacity, const char* panelImage);
    void setTouchBlocking(bool on);
    // Scale from 0 to 1.1 and settle at 1.
    static void popIn(eng::Node* node);

    eng::Sprite* panel_ = nullptr;
    eng::RefPtr<eng::EventListenerTouchOneByOne> touches_;
};
