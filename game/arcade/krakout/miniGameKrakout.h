#pragma once

#include <vector>

#include "game/arcade/krakout/miniBrickObj.h"
#include "game/arcade/krakout/miniKrakoutBallObj.h"
#include "game/arcade/miniBaseGame.h"

namespace eng {
struct Acceleration;
}

// The brick breaker: a paddle steered by touch or tilt keeps balls in a walled field; bricks
// drop gifts (two more balls, a missile, a bomb that ends the game); a cleared wall is rebuilt.
class miniGameKrakout : public miniBaseGame, public miniBrickObjDeleage, public miniKrakoutBallDeleage {
public:
    enum Collision { NONE = 0, WALL = 1, BRICK = 2, PADDLE = 3, OUT = 4 };
    enum Gift : int16_t { GIFT_NONE = 0, GIFT_BALLS = 1, GIFT_MISSILE = 2, GIFT_BOMB = 3 };
    static constexpr float kMinX = 20, kMaxX = 620, kMinY = 20, kMaxY = 760;
    static constexpr float kBallRadius = 10;
    static constexpr const char* kSheet = "MiniGames/miniKrakout.plist";

    static miniGameKrakout* create() { return eng::createRef<miniGameKrakout>(); }
    void onExit() override;

    void update(float dt) override;
    void gameStart() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onAcceleration(const eng::Acceleration& acc);

    void initBrickArray();
    void kickOutBall(eng::Vec2 target);
    void onBallsMoveStep(float dt);
    int checkCollide(eng::Vec2& p, float radius, eng::Vec2 step, eng::Vec2& contact, eng::Vec2& normal);
    static bool checkRectCollid(const eng::Rect& rect, eng::Vec2 p, float radius, eng::Vec2 step, eng::Vec2& contact,
                                eng::Vec2& normal);
    miniBrickObj* getNearestBrick(eng::Vec2 point) const;
    void addPropGift(int16_t type, eng::Vec2 position);
    void eatProp(int16_t type);
    void addMultiBall(int count);
    void loadMissile();
    void onMissileTick(eng::Sprite* rocket, int n);
    void luanchMissile(eng::Sprite* rocket);
    void missileExplode(eng::Sprite* rocket);
    void boardExplode();

    void onBreakTagBrick(miniBrickObj* brick) override;
    void onBrickDestoryed(miniBrickObj* brick) override;
    void onBallDestoryed(miniKrakoutBallObj* ball) override;

    // The bend a moving paddle gives a bounce off its top, clamped to 10..170 degrees.
    static float bendBounce(float angle, float sampleSum, float dt);
    // The paddle's next x for a finger at tx (box coordinates) or for the tilt value.
    float nextPaddleX(float x, float dt) const;

    eng::Sprite* getBox() const { return box_; }
    eng::Sprite* getPaddle() const { return paddle_; }
    bool isLaunched() const { return launched_; }
    float getTilt() const { return tilt_; }
    const std::vector<eng::RefPtr<miniBrickObj>>& getBricks() const { return bricks_; }
    const std::vector<eng::RefPtr<miniKrakoutBallObj>>& getBalls() const { return balls_; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getGifts() const { return gifts_; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getMissiles() const { return missiles_; }
    int getLayoutIndex() const { return layout_; }
    // Builds one of the four walls (tests pick it instead of the random one).
    void buildWall(int layout);

protected:
    miniGameKrakout();
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    bool buildGame() override;
    void storeTouch(eng::Touch* touch);
    void movePaddle(float dt);
    void moveGifts(float dt);
    void moveMissiles(float dt);
    void handBackRewards();
    eng::Sprite* explosionAt(eng::Vec2 position, float growTo);
    void moveBall(miniKrakoutBallObj* ball, float dt);

    eng::Sprite* box_ = nullptr;
    eng::Size boxSize_;
    float lastAngle_ = 0;
    float tilt_ = 0;
    bool touching_ = false;
    eng::Vec2 lastTouch_;
    eng::Vec2 touchInBox_;
    bool launched_ = false;
    eng::Sprite* paddle_ = nullptr;
    eng::Size paddleSize_;
    eng::RefPtr<miniBrickObj> hitBrick_;
    std::vector<eng::RefPtr<miniBrickObj>> bricks_;
    std::vector<eng::RefPtr<miniKrakoutBallObj>> balls_;
    std::vector<eng::RefPtr<eng::Sprite>> gifts_;
    std::vector<eng::RefPtr<eng::Sprite>> missiles_;
    float samples_[5] = {};
    int16_t sampleIndex_ = 0;
    int layout_ = 0;
    bool accelerometerOn_ = false;
};
