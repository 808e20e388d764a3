#pragma once

#include "game/arcade/miniPanelLayer.h"

namespace eng {
class Menu;
}

// The game chooser: eight game buttons in game-index order and a close button.
class miniGameSelector : public miniPanelLayer {
public:
    static miniGameSelector* create() { return eng::createRef<miniGameSelector>(); }
    bool init() override;

    void showSelector();
    void closeSelector();
    void menuSelGameCallback(eng::Ref* sender);
    void onClickTagGameBtn(int index);
    void menuBackCallback(eng::Ref* sender);
    void backKeyPressed() override;

    // Where button n (1..8) sits in the panel.
    static eng::Vec2 buttonPosition(int n, eng::Size panel);

    static constexpr const char* kPanel = "MiniGames/mini_ss_bgbox0.png";

protected:
    miniGameSelector() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    static constexpr int kMostFramesWaited = 4;
    eng::Menu* menu_ = nullptr;
    int framesWaited_ = 0;
};
