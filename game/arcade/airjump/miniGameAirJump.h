/*
 * Holds the climbing game's tuning values, its state and the steps update calls each frame.
 * Heights come in two kinds: the climber's position on the screen, and height_, floorHeight_ and
 * nextGroupHeight_, which measure the climb itself and are compared with one another. camera and
 * fallSpeed are static and depend on their arguments and the constants alone, so they can be
 * worked out without a running game.
 */
#pragma once

#include <vector>

#include "game/arcade/airjump/miniAirJumpObj.h"
#include "game/arcade/miniBaseGame.h"
#include "game/arcade/miniObjInfos.h"

namespace eng {
class Animation;
class Scene;
struct Acceleration;
}  // namespace eng

// The climbing game: the climber bounces up off floating items placed in groups from the
// level data, steered by a held finger or by tilting; falling far below the best height ends it.
class miniGameAirJump : public miniBaseGame, public miniAirJumpObjDeleage {
public:
    static constexpr const char* kSheet = "MiniGames/miniAirJump.plist";
    // Against kGravity a hop rises for 0.8 s and gains about 320: 800 * 800 / (2 * 1000).
    static constexpr float kHopSpeed = 800;
    static constexpr float kRocketSpeed = 1500;
    static constexpr float kRocketSeconds = 2;
    static constexpr float kGravity = 1000;
    static constexpr float kMaxFall = 500;
    static constexpr float kSideSpeed = 600;
    // Screen y at which rising stops moving the climber and scrolls the world instead; kLowerLine
    // does the same for falling.
    static constexpr float kUpperLine = 500;
    static constexpr float kLowerLine = 200;
    static constexpr float kHitDistance = 85;

    static miniGameAirJump* create() { return eng::createRef<miniGameAirJump>(); }
    static eng::Scene* createScene();
    ~miniGameAirJump() override;  // where eng::Animation is complete
    void onExit() override;

    void gameStart() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onAcceleration(const eng::Acceleration& acc);

    void birdJump();
    void birdCrash();
    void addGameObj();
    void checkCollide();
    void onMoveGameObjs(float s);
    void onMoveBgPart(float s);
    void onEatTagObj(miniAirJumpObj* item) override;

    // The climber's screen y after a step of dy and the world scroll it causes.
    struct Camera {
        float y;
        // Positive moves the world down, negative back up.
        float scroll;
    };
    static Camera camera(float y, float dy, float height, float floorHeight);
    // The vertical speed after one frame without a rocket.
    static float fallSpeed(float speed, float dt);

    eng::Sprite* getCharacter() const { return character_; }
    eng::Layer* getWorld() const { return world_; }
    float getHeight() const { return height_; }
    float getFloorHeight() const { return floorHeight_; }
    float getVerticalSpeed() const { return verticalSpeed_; }
    float getRocketTime() const { return rocketTime_; }
    float getTilt() const { return tilt_; }
    bool isStarted() const { return started_; }
    bool isCrashed() const { return crashed_; }
    int getLevel() const { return level_; }
    float getNextGroupHeight() const { return nextGroupHeight_; }
    const std::vector<eng::RefPtr<miniAirJumpObj>>& getItems() const { return items_; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getStrips() const { return strips_; }
    eng::Sprite* getFirstStrip() const { return firstStrip_; }
    eng::Sprite* getLastStrip() const { return lastStrip_; }
    miniRecordList<miniObjPosGroupInfo>& getGroups() { return groups_; }
    // Places an item as a group does (tests build their own layouts with it).
    miniAirJumpObj* addItem(int16_t type, eng::Vec2 position);

protected:
    miniGameAirJump();
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    bool buildGame() override;
    void buildScenery();
    void bob(float dt);
    void climb(float dt);
    float steer(float x, float dt) const;
    miniObjPosGroupInfo* randomGroupOfLevel(int level) const;
    void playNormal();

    eng::Layer* world_ = nullptr;
    // Null once the ground has scrolled far below.
    eng::Sprite* groundClouds_ = nullptr;
    float lastTiltAngle_ = 0;
    float tilt_ = 0;
    float playTime_ = 0;
    float verticalSpeed_ = 0;
    float characterX_ = 0;
    // The height climbed, which goes on growing while the climber's screen y is pinned.
    float height_ = 0;
    int16_t hoverDirection_ = 0;
    eng::Sprite* character_ = nullptr;
    eng::RefPtr<eng::Animation> normalAnimation_;
    eng::RefPtr<eng::Animation> hopAnimation_;
    eng::Vec2 start_;
    bool crashed_ = false;
    bool started_ = false;
    bool fingerDown_ = false;
    int level_ = 1;
    // Climb height at which the next group's base goes; each placed group moves it up by its
    // length plus a gap.
    float nextGroupHeight_ = 150;
    eng::Vec2 touch_;
    // Seconds of rocket flight left; gravity is off while it is above zero.
    float rocketTime_ = 0;
    float floorHeight_ = 200;
    // The highest strip and, below, the lowest, both pointing into strips_; onMoveBgPart updates
    // them when a strip wraps.
    eng::Sprite* lastStrip_ = nullptr;
    eng::Sprite* firstStrip_ = nullptr;
    float stripHeight_ = 0;
    // Holds a reference to each item besides the world's, so an item leaving the game must be
    // taken out of both.
    std::vector<eng::RefPtr<miniAirJumpObj>> items_;
    std::vector<eng::RefPtr<eng::Sprite>> strips_;
    miniRecordList<miniObjPosGroupInfo> groups_;
    // The group chosen for the next placing; null before the first and when no higher level
    // exists.
    eng::RefPtr<miniObjPosGroupInfo> nextGroup_;
    bool accelerometerOn_ = false;
};
