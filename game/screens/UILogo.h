#pragma once

#include "game/frame/BaseLayer.h"

// The maker's logo, shown for 5 s at launch before the title screen.
class UILogo : public BaseLayer {
public:
    static UILogo* create(void* data) { return eng::createRef<UILogo>(data); }

    void onCreate(void* data) override;
    virtual void initLayer();
    virtual void gotoGameLayer();
    // Starts decoding the logo's pictures in the background (the launch calls it first).
    static void preloadResources();

    static constexpr float kShowSeconds = 5.0f;
};
