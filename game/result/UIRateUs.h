/*
 * Declares a dialog layer that keeps its loaded layout in layout_ and its way in and out in
 * flight_. The opener gives createInAnimate the point to start from, and the back key leaves
 * through createOutAnimate, the same exit the dialog offers its callers. isClosing only passes on
 * the flight's state, so there is no second flag to keep in step.
 */
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/DialogFlight.h"

class BaseNode;

// Invites the player to rate the game; the rate button pays once and stops the invitations.
class UIRateUs : public BaseLayer {
public:
    static constexpr const char* kLayout = "UIFile/UIRateUs.csb";
    static constexpr const char* kRateUrl = "market://details?id=com.zeno.games.mirabel";
    static constexpr int kReward = 200;

    static UIRateUs* create(void* data) { return eng::createRef<UIRateUs>(data); }

    void backKeyPressed() override { createOutAnimate(); }
    void onCreate(void* data) override;
    void onDestroy() override;
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned, void*) override {}

    void initLayer();
    void initLanguage();
    void createInAnimate(eng::Vec2 origin);
    void createOutAnimate();

    bool isClosing() const { return flight_.isClosing(); }

private:
    void rate();

    BaseNode* layout_ = nullptr;
    DialogFlight flight_;
};
