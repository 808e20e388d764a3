#pragma once

#include "game/arcade/miniBaseGame.h"

namespace eng {
class Scene;
}

// Darts: a finger held down shows a wheel that steers the aim over the board while a power
// gauge swings; releasing throws, landing farther from the aim the higher the power.
class miniGameDart : public miniBaseGame {
public:
    enum DartState { LOADING = 0, LOADED = 1, AIMING = 2, THROWN = 3 };
    static constexpr const char* kSheet = "MiniGames/miniDart.plist";
    static constexpr float kBoardSize = 640;
    static constexpr float kAimLimit = 196;
    static constexpr float kMaxSpread = 120;
    static constexpr float kWheelTopSpeed = 150;
    static constexpr int kSectors = 20;
    // Sector values counter-clockwise from the sector centred on the right.
    static const int kSectorValue[kSectors];

    static miniGameDart* create() { return eng::createRef<miniGameDart>(); }
    // A scene holding a new game.
    static eng::Scene* createScene();

    void gameStart() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void loadDart();
    void loadDartDone();
    void startAimmingTarget();
    void moveAimFocusTo(eng::Vec2 p);
    void showCtlWheel(eng::Vec2 t);
    void hideCtlWheel();
    void onControlWheel(eng::Vec2 t);
    void onUpdateCtl(float dt);
    void updateAimMark(float dt);
    void shootOutDart();
    void onDartHitted();
    int getResScore(eng::Vec2 point) const { return scoreAt(point - targetCentre_); }

    // Points of a landing at offset v from the board's centre.
    static int scoreAt(eng::Vec2 v);
    // Value of the sector at angle a (degrees, 0..360 counter-clockwise from the right).
    static int sectorValueAt(float a);
    // The power swing's speed factor after this much play.
    static float swingFactor(float playTime);

    int getDartState() const { return dartState_; }
    float getPower() const { return power_; }
    void setPower(float power) { power_ = power; }
    bool isPowerRising() const { return powerRising_; }
    eng::Vec2 getAimPoint() const { return aim_; }
    eng::Vec2 getTargetCentre() const { return targetCentre_; }
    eng::Vec2 getLandingPoint() const { return landing_; }
    eng::Node* getBoard() const { return board_; }
    eng::Sprite* getWheel() const { return wheel_; }
    eng::Sprite* getCurrentDart() const { return dart_; }
    float getWheelSpeed() const { return wheelSpeed_; }
    float getWheelDirection() const { return wheelDirection_; }
    float getPlayTime() const { return playTime_; }
    void setPlayTime(float t) { playTime_ = t; }
    bool isFingerDown() const { return fingerDown_; }
    eng::Sprite* getPowerMarker() const { return marker_; }
    eng::Sprite* getGaugeDart() const { return gauge_; }

protected:
    miniGameDart();
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    bool buildGame() override;
    void buildScenery();
    void placePowerMarker(eng::Vec2 wanted);
    eng::Vec2 playAreaPoint(eng::Touch* touch) const;

    eng::Node* board_ = nullptr;
    eng::Sprite* dartboard_ = nullptr;
    eng::Vec2 targetCentre_;
    int dartState_ = LOADING;
    eng::Sprite* gauge_ = nullptr;
    eng::Sprite* marker_ = nullptr;
    bool markerSide_ = false;
    eng::Vec2 touch_;
    float wheelDirection_ = 0;
    float wheelSpeed_ = 0;
    float playTime_ = 0;
    int thrown_ = 1;
    float aimingTime_ = 0;
    float power_ = 0;
    bool powerRising_ = false;
    eng::Vec2 aim_;
    eng::Vec2 home_;
    eng::Vec2 landing_;
    eng::Sprite* dart_ = nullptr;
    eng::Sprite* aimFrame_ = nullptr;
    eng::Sprite* aimPower_ = nullptr;
    eng::Sprite* wheel_ = nullptr;
    eng::Sprite* knob_ = nullptr;
    eng::Size wheelSize_;
    bool fingerDown_ = false;
};
