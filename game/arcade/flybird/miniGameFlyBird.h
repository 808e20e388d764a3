/*
 * Holds the state and tuning of the flight game, which plugs into the arcade through the overrides
 * of miniBaseGame. Methods that take dt work in seconds, while those that take d work in the
 * distance moved that frame, which play derives from speed_. Flying objects call back through
 * onEatTagObj, so the game has to outlive their use of it as a delegate.
 */
#pragma once

#include <vector>

#include "game/arcade/flybird/miniFlyBirdObj.h"
#include "game/arcade/miniBaseGame.h"
#include "game/arcade/miniParallaxStrip.h"

namespace eng {
class Scene;
}

// The flying game: every touch makes the bird hop, gravity pulls it down; coins score, bombs
// cost time; falling below the ground line or running out of time ends the game.
class miniGameFlyBird : public miniBaseGame, public miniFlyBirdObjDeleage {
public:
    static constexpr const char* kSheet = "MiniGames/miniFlyBird.plist";
    static constexpr float kGravity = 1000;
    static constexpr float kHopSpeed = 600;
    // An object is eaten when its position is nearer than this to the bird's position.
    static constexpr float kHitDistance = 95;
    static constexpr int kSpawnHeights = 20;
    static const float kSpawnHeight[kSpawnHeights];

    static miniGameFlyBird* create() { return eng::createRef<miniGameFlyBird>(); }
    static eng::Scene* createScene();

    void gameStart() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // Does nothing after a crash or while the bird is above jumpCeiling_.
    void birdJump();
    void birdCrash();
    void addGameObj();
    void onMoveGameObjs(float d);
    void onMoveFgPart(float d);
    // Takes either sign: a positive d wraps strips round to the right end, a negative one to the
    // left end.
    void onMoveBgPart(float d);
    void onEatTagObj(miniFlyBirdObj* object) override;

    // The world speed after one frame: fast gain below 120, capped at 500.
    static float nextSpeed(float speed, float acceleration, float dt);

    eng::Sprite* getBird() const { return bird_; }
    float getSpeed() const { return speed_; }
    float getVerticalSpeed() const { return verticalSpeed_; }
    float getPlayTime() const { return playTime_; }
    float getGroundLine() const { return groundLine_; }
    float getJumpCeiling() const { return jumpCeiling_; }
    float getNextSpawnDistance() const { return nextSpawn_; }
    bool isCrashed() const { return crashed_; }
    eng::Layer* getWorld() const { return world_; }
    const std::vector<eng::RefPtr<miniFlyBirdObj>>& getObjects() const { return objects_; }
    eng::Sprite* getGroundStrip(int i) const { return ground_[i]; }
    float getGroundStripWidth() const { return groundWidth_; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getStarStrips() const { return stars_; }
    eng::Sprite* getFirstStar() const { return firstStar_; }
    eng::Sprite* getLastStar() const { return lastStar_; }

protected:
    miniGameFlyBird();
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    bool buildGame() override;
    void buildScenery();
    void hover(float dt);
    void play(float dt);

    // Parent of the bird, the scenery and the objects, so their positions share one space and can
    // be compared directly.
    eng::Layer* world_ = nullptr;
    // Distance flown since the last spawn; on reaching nextSpawn_ it goes back to 0 and any excess
    // is dropped.
    float sinceSpawn_ = 0;
    float nextSpawn_ = 0;
    // Seconds spent playing, without the waiting time; it opens up the bombs and the low spawn
    // heights.
    float playTime_ = 0;
    float speed_ = 0;
    float totalDistance_ = 0;
    float acceleration_ = 0;
    // Units a second, positive upwards.
    float verticalSpeed_ = 0;
    float groundLine_ = 140;
    float jumpCeiling_ = 0;
    // 1 rises and 0 sinks, so the first hover goes downwards.
    int16_t hoverDirection_ = 0;
    eng::Sprite* bird_ = nullptr;
    float startHeight_ = 600;
    bool crashed_ = false;
    // Keeps x at 0 and the height before the current step, the point from which the tilt is
    // measured.
    eng::Vec2 previousBird_;
    eng::Sprite* ground_[2] = {};
    float groundWidth_ = 0;
    eng::Sprite* lastStar_ = nullptr;
    eng::Sprite* firstStar_ = nullptr;
    float starWidth_ = 0;
    std::vector<eng::RefPtr<miniFlyBirdObj>> objects_;
    std::vector<eng::RefPtr<eng::Sprite>> stars_;
    // Far clouds, near clouds and hills, each at its own pace behind the ground.
    miniParallaxStrip farClouds_, nearClouds_, hills_;
};
