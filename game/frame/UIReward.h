#pragma once

#include <string>

#include "engine/base/Types.h"
#include "game/frame/BaseLayer.h"

class BaseNode;

// Credits gems and shows it: a gem and the count float up and fade away over 3 s.
class UIReward : public BaseLayer {
public:
    static constexpr const char* kLayout = "UIFile/UIReward.csb";
    static constexpr const char* kAtlas = "ImgRes/zs_num.png";
    static constexpr int kRunningSceneZ = 10000;

    static UIReward* create(void* data) { return eng::createRef<UIReward>(data); }

    void onCreate(void*) override { initLayer(); }
    void initLayer() {}

    // Adds count to the gold at once (written to disk as the next frame starts), then shows the
    // pop-up at position (this layer's space).
    void createAnimate(int count, eng::Vec2 position, bool unused);
    // Shows gems that the caller has already credited (with the record that they were paid).
    void showPaid(int count, eng::Vec2 position) {
        paid_ = true;
        createAnimate(count, position, false);
    }

    // A won mini-game pays 1 to 3 gems with a pop-up centred over the running scene.
    static int payArcadeWin();

private:
    bool paid_ = false;
};
