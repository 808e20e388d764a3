/*
 * Declares the layer that miniGameShared adds to the arcade's root and fills through
 * showGameOverScene. Until that call the node pointers behind the getters are null; afterwards
 * they name nodes in the panel's tree. On success startUnlock and onUnlockDone follow by timer and
 * action, and closeGameOverScene ends the panel's life.
 */
#pragma once

#include "game/arcade/miniPanelLayer.h"

namespace eng {
class Label;
class MenuItemImage;
class Sprite;
}  // namespace eng

// The game-over panel: target against the player's score, success or failure, and on success
// the unlock of the prize icon, after which the opener hears that the target was reached.
class miniGameOverScene : public miniPanelLayer {
public:
    static miniGameOverScene* create() { return eng::createRef<miniGameOverScene>(); }
    bool init() override;
    ~miniGameOverScene() override;

    // Pass 1 for success and anything else for failure; the scores are just displayed and are not
    // compared here.
    void showGameOverScene(int result, int score, int target);
    void startUnlock(float);
    void onUnlockDone();
    void menuOkCallback(eng::Ref* sender);
    void closeGameOverScene();
    void backKeyPressed() override;
    void showInterAD();

    bool isOkEnabled() const { return okEnabled_; }
    eng::MenuItemImage* getOkButton() const { return okButton_; }
    eng::Label* getYoursLabel() const { return yoursNumber_; }
    eng::Label* getTargetLabel() const { return targetNumber_; }
    eng::Sprite* getTitle() const { return title_; }
    // Null when no unlock icon was set for the round.
    eng::Sprite* getPrize() const { return prize_; }
    eng::Sprite* getLock() const { return lock_; }

    static constexpr const char* kPanel = "MiniGames/mini_go_bgbox01.png";

protected:
    miniGameOverScene() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    eng::Sprite* buildRow(const char* caption, const std::string& number, float y, eng::Label*& label);
    void buildPrizeBox();
    void buildOkButton();

    // Guards the button and the back key alike; hiding the button alone would not stop the key.
    bool okEnabled_ = false;
    // Set on closing and not cleared again, so one panel closes once.
    bool closed_ = false;
    eng::MenuItemImage* okButton_ = nullptr;
    eng::Sprite* title_ = nullptr;
    eng::Label* targetNumber_ = nullptr;
    eng::Label* yoursNumber_ = nullptr;
    eng::Sprite* prize_ = nullptr;
    eng::Sprite* lock_ = nullptr;
    eng::Sprite* halo_ = nullptr;
};
