/*
 * Declares the picker layer and the numbers that describe its reel. After init and showSelector,
 * the start button begins a spin, update carries it forward, and onSlotStoped leads to
 * openTagGame. Offsets, limits and icon heights share one unit, so they can be compared directly.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "game/arcade/miniPanelLayer.h"

namespace eng {
class ClippingNode;
class MenuItemImage;
class Sprite;
}  // namespace eng

// The slot picker: a one-reel slot machine that chooses the game by chance.
class miniGameSelSlot : public miniPanelLayer {
public:
    // The order matters: update treats the values from SPEEDING_UP to SLOWING_DOWN as a moving
    // reel.
    enum ReelState : int16_t { IDLE = 0, SPEEDING_UP = 1, FULL_SPEED = 2, SLOWING_DOWN = 3, STOPPED = 4 };

    static miniGameSelSlot* create() { return eng::createRef<miniGameSelSlot>(); }
    bool init() override;

    void showSelector();
    void closeSelector();
    void menuOKCallback(eng::Ref* sender);
    void startSlot();
    void update(float dt) override;
    void updateSlotIconsView(float offset);
    void onSlotStoped();
    void openTagGame();
    void menuBackCallback(eng::Ref* sender);
    void backKeyPressed() override;

    float getOffset() const { return offset_; }
    float getSpeed() const { return speed_; }
    int16_t getReelState() const { return state_; }
    int getChosenIndex() const { return chosen_; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getIcons() const { return icons_; }
    eng::MenuItemImage* getStartButton() const { return startButton_; }

    static constexpr float kWindow = 400;
    static constexpr float kStep = 280;
    // One full turn, 2240; eight matches the number of icons buildReel creates, and the wrap
    // depends on it.
    static constexpr float kReelLength = 8 * kStep;

protected:
    miniGameSelSlot() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    void buildReel();
    void buildMenu();
    void stepReelState(float dt);

    eng::ClippingNode* window_ = nullptr;
    eng::Node* reel_ = nullptr;
    eng::MenuItemImage* startButton_ = nullptr;
    // Kept in game index order, which updateSlotIconsView relies on for spacing.
    std::vector<eng::RefPtr<eng::Sprite>> icons_;
    // Grows through a spin without being wrapped; the remainder by kReelLength gives the position.
    float offset_ = 0;
    float speed_ = 0;
    int16_t state_ = IDLE;
    float speedUpUntil_ = 0;
    float fullSpeedUntil_ = 0;
    float stopOffset_ = 0;
    float nextTick_ = 0;
    // -1 until the stop is fixed, then a step count, and finally the winning icon's game index.
    int chosen_ = -1;
};
