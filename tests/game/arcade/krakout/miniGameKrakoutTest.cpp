/*
 * Checks the rules of the Krakout game on a running arcade, with the fixture opening it from the
 * chooser and sending touches in world coordinates. Most tests call start(), which waits out the
 * count-down, and then launch(), since paddle, balls and gifts stay still until the first launch.
 * From there they place objects by hand and run single movement steps, or let the game run and
 * look at its lists of balls, bricks, gifts and missiles. The bounce and collision arithmetic is
 * tested through static functions that need no opened game. The last test plays long runs to show
 * that live balls stay inside the field.
 */
#include <cmath>
#include <cstdlib>

#include "game/arcade/ArcadeFixture.h"
#include "engine/event/Accelerometer.h"
#include "game/arcade/krakout/miniGameKrakout.h"
#include "game/arcade/miniGameOverScene.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniTimerBar.h"

namespace {
class Krakout : public ArcadeFixture {
protected:
    // The count-down lasts about 2.2 s, so the 2.3 s wait ends just after play begins. Each call
    // replaces game; a pointer from an earlier game must not be used after closeMiniGames().
    miniGameKrakout* start() {
        openChooser();
        arcade()->openMiniGame(6);
        findInArcade<miniGameSelector>()->closeSelector();
        game = findInArcade<miniGameKrakout>();
        wait(2.3f);
        return game;
    }
    // The target lies 300 above the paddle in box coordinates and is converted because touch() is
    // fed world positions. Press and release both happen here, so no finger is left steering the
    // paddle afterwards.
    void launch(float dx = 0) {
        eng::Vec2 above = game->getBox()->convertToWorldSpace(game->getPaddle()->getPosition() + eng::Vec2(dx, 300));
        touch(eng::EventTouch::Phase::BEGAN, above);
        touch(eng::EventTouch::Phase::ENDED, above);
    }
    miniKrakoutBallObj* firstBall() const { return game->getBalls().front().get(); }
    miniGameKrakout* game = nullptr;
};
}  // namespace

TEST_F(Krakout, BallSpeedRules) {
    // This ball belongs to no game, so only its own arithmetic is tested: speedUp() adds 50 up to
    // 500, and resetSpeed() takes 50 off down to 350. So 480 ends at 500 and 370 at 350.
    auto* ball = miniKrakoutBallObj::create({100, 100}, 350, 90);
    struct Case { float from; bool up; float to; };
    for (const Case& c : {Case{350, true, 400}, Case{480, true, 500}, Case{500, true, 500}, Case{500, false, 450},
                          Case{370, false, 350}, Case{350, false, 350}}) {
        ball->setSpeed(c.from);
        c.up ? ball->speedUp() : ball->resetSpeed();
        EXPECT_FLOAT_EQ(ball->getSpeed(), c.to) << c.from << (c.up ? " up" : " down");
    }

    start();
    launch();
    miniKrakoutBallObj* b = firstBall();
    // One step at speed 480 covers 480 / 60 = 8 units, enough to cross the left limit of 30 from
    // 31. A full mirror of that step would end near 37; the expected 30.8 pins the position the
    // game really leaves.
    b->setPosition(31, 400);
    b->setAngle(180);
    b->setSpeed(480);
    game->onBallsMoveStep(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(b->getSpeed(), 500);
    // Headings of 0 and 360 degrees are the same, so fmod accepts either.
    EXPECT_NEAR(std::fmod(b->getAngle(), 360.0f), 0, 1e-3);
    EXPECT_FLOAT_EQ(b->getPositionX(), 30.8f);
    // The second wall hit starts at 500, where a further speed-up must change nothing.
    b->setAngle(180);
    b->setPosition(31, 400);
    game->onBallsMoveStep(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(b->getSpeed(), 500);

    // The paddle's top reflects the ball and leaves its speed alone.
    eng::Vec2 top = game->getPaddle()->getPosition() + eng::Vec2(0, game->getPaddle()->getContentSize().height / 2 + 12);
    // The centre starts 12 above the paddle's top and a step at 400 covers about 6.7, so it would
    // end about 5.3 above the top, close enough to touch.
    b->setPosition(top);
    b->setAngle(270);
    b->setSpeed(400);
    game->onBallsMoveStep(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(b->getSpeed(), 400);
    EXPECT_NEAR(b->getAngle(), 90, 1e-3);
}

TEST_F(Krakout, ABallPushedOffThePaddleByTheWallStaysInTheField) {
    start();
    launch();
    // This puts the paddle's left end at x = 20, leaving no room for a ball between it and the
    // wall.
    game->getPaddle()->setPositionX(20 + game->getPaddle()->getContentSize().width / 2);
    miniKrakoutBallObj* b = firstBall();
    // Squeezed between the wall and the paddle's left end, the nearest edge is the paddle's left.
    b->setPosition(30, game->getPaddle()->getPositionY());
    b->setAngle(270);
    b->setSpeed(350);
    game->onBallsMoveStep(1.0f / 60.0f);
    // Pushing the ball out through the paddle's left edge alone would put its centre below 30, so
    // the field limit has to win over the paddle.
    EXPECT_GE(b->getPositionX(), 30);
}

TEST_F(Krakout, MovingPaddleBendsTheBounceWithinTenToOneSeventyDegrees) {
    const float dt = 1.0f / 60.0f;
    // samples is the summed travel of the paddle, positive to the right. 5 x 800 dt over five
    // steps means a speed of 800, which turns the angle by 45; 30 would become -15 and is held at
    // 10, while 150 turned the other way would be 195 and is held at 170.
    struct Case { float angle; float samples; float bent; };
    // Five samples of a paddle moving right at full speed sum to 5 x 800 dt: the bounce turns 45 degrees right.
    for (const Case& c : {Case{90, 5 * 800 * dt, 45}, Case{90, -5 * 800 * dt, 135}, Case{30, 5 * 800 * dt, 10},
                          Case{150, -5 * 800 * dt, 170}, Case{5, 0, 10}, Case{90, 0, 90}})
        EXPECT_NEAR(miniGameKrakout::bendBounce(c.angle, c.samples, dt), c.bent, 1e-3) << c.angle << "/" << c.samples;
}

TEST_F(Krakout, EdgeTiesGoTopThenRightThenLeftThenBottom) {
    const eng::Rect rect(100, 100, 50, 50);
    struct Case { eng::Vec2 previous; eng::Vec2 normal; };
    // Previous positions equally far from two edges (on the diagonal off a corner).
    for (const Case& c : {Case{{160, 160}, {0, 1}}, Case{{90, 160}, {0, 1}}, Case{{160, 90}, {1, 0}}, Case{{90, 90}, {-1, 0}},
                          Case{{125, 90}, {0, -1}}, Case{{170, 125}, {1, 0}}}) {
        // Clamping to the rectangle grown by 5 gives a point that touches it at radius 10. From
        // {160, 160} it is {155, 155}, about 7.1 from the corner, and the movement passed on is
        // {-5, -5}, from which the previous position can be recovered.
        eng::Vec2 p{std::clamp(c.previous.x, 95.0f, 155.0f), std::clamp(c.previous.y, 95.0f, 155.0f)};
        eng::Vec2 contact, normal;
        ASSERT_TRUE(miniGameKrakout::checkRectCollid(rect, p, 10, p - c.previous, contact, normal));
        EXPECT_EQ(normal, c.normal) << c.previous.x << "," << c.previous.y;
    }
    eng::Vec2 contact, normal;
    // The nearest corner is {100, 100}, about 71 away, far beyond the radius of 10.
    EXPECT_FALSE(miniGameKrakout::checkRectCollid(rect, {50, 50}, 10, {1, 1}, contact, normal));
}

TEST_F(Krakout, BeforeTheLaunchNothingMovesThenThePaddleFollowsTheFinger) {
    start();
    float x = game->getPaddle()->getPositionX();
    // Tilt and a gift are both set up before the launch, so a paddle or gift that moved too early
    // would show.
    eng::Accelerometer::getInstance()->setAcceleration(0.6, 0, 0);
    game->addPropGift(miniGameKrakout::GIFT_BALLS, {300, 600});
    wait(1.0f);
    EXPECT_EQ(game->getPaddle()->getPositionX(), x);
    EXPECT_EQ(game->getGifts().front()->getPositionY(), 600);
    // The tilt is cleared before launching, so that only the finger can bring the paddle to 450
    // below.
    eng::Accelerometer::getInstance()->setAcceleration(0, 0, 0);

    launch();
    EXPECT_TRUE(game->isLaunched());
    EXPECT_GE(firstBall()->getAngle(), 45);
    EXPECT_LE(firstBall()->getAngle(), 135);
    eng::Vec2 finger = game->getBox()->convertToWorldSpace({450, 150});
    touch(eng::EventTouch::Phase::BEGAN, finger);
    wait(0.5f);
    EXPECT_FLOAT_EQ(game->getPaddle()->getPositionX(), 450);
    EXPECT_LT(game->getGifts().front()->getPositionY(), 600);
    touch(eng::EventTouch::Phase::ENDED, finger);

    // Tilt steers once the finger is off.
    eng::Accelerometer::getInstance()->setAcceleration(-0.6, 0, 0);
    wait(0.3f);
    EXPECT_LT(game->getPaddle()->getPositionX(), 450);
    EXPECT_LT(game->getTilt(), 0);
}

TEST_F(Krakout, IronNeedsTwoHitsAMissileBreaksItAtOnceAndACleanFieldGetsANewWall) {
    start();
    game->buildWall(0);
    wait(0.4f);
    miniBrickObj* iron = nullptr;
    // The loop keeps the last iron brick it meets; which one does not matter.
    for (const auto& brick : game->getBricks())
        if (brick->getBrickType() == miniBrickObj::kIron) iron = brick.get();
    ASSERT_NE(iron, nullptr);
    iron->onBallHitted();
    // The first hit only changes the type: the brick stays in state 0 and pays nothing. The second
    // breaks it for 10 points.
    EXPECT_EQ(iron->getBrickType(), 6);
    EXPECT_EQ(iron->getState(), 0);
    EXPECT_EQ(game->getScore(), 0);
    iron->onBallHitted();
    EXPECT_EQ(iron->getState(), 1);
    EXPECT_EQ(game->getScore(), 10);

    game->loadMissile();
    eng::Sprite* rocket = game->getMissiles().front().get();
    eng::Vec2 at{345, 647.5f};  // among the iron row of this wall
    rocket->setPosition(at);
    int expected = game->getScore();
    int irons = 0;
    // The expected score is worked out before the blast, from unbroken bricks whose centres lie
    // within 150 of the rocket: 30 for iron, 10 for others. The iron brick broken above is in
    // state 1 and so is left out.
    for (const auto& brick : game->getBricks())
        if (brick->getState() == 0 && std::hypot(brick->getPositionX() - at.x, brick->getPositionY() - at.y) <= 150) {
            expected += brick->getBrickType() == miniBrickObj::kIron ? 30 : 10;
            irons += brick->getBrickType() == miniBrickObj::kIron ? 1 : 0;
        }
    EXPECT_GT(irons, 0);
    game->missileExplode(rocket);
    EXPECT_EQ(game->getScore(), expected);
    EXPECT_TRUE(game->getMissiles().empty());

    size_t balls = game->getBalls().size();
    // The loop runs over a copy that holds its own references, so it stays valid even if breaking
    // a brick changes the game's list.
    for (const auto& brick : std::vector<eng::RefPtr<miniBrickObj>>(game->getBricks())) brick->brickBreak();
    wait(0.4f);
    EXPECT_FALSE(game->getBricks().empty());
    EXPECT_EQ(game->getBalls().size(), balls);
}

TEST_F(Krakout, CaughtGiftsAddBallsAndAMissileThatCountsDownRisesAndExplodes) {
    start();
    game->buildWall(1);
    launch();
    eng::Vec2 paddle = game->getPaddle()->getPosition();
    game->addPropGift(miniGameKrakout::GIFT_BALLS, paddle + eng::Vec2(0, 40));
    wait(0.5f);
    EXPECT_TRUE(game->getGifts().empty());
    EXPECT_EQ(game->getBalls().size(), 3u);

    game->addPropGift(miniGameKrakout::GIFT_MISSILE, game->getPaddle()->getPosition() + eng::Vec2(0, 40));
    wait(0.5f);
    ASSERT_EQ(game->getMissiles().size(), 1u);
    eng::Sprite* rocket = game->getMissiles().front().get();
    // Tag 0 with child 87 showing is the counting phase; tag 1 with child 86 showing is the flight
    // that follows.
    EXPECT_EQ(rocket->getTag(), 0);
    EXPECT_TRUE(rocket->getChildByTag(87)->isVisible());
    wait(3.0f);
    EXPECT_EQ(rocket->getTag(), 1);
    EXPECT_TRUE(rocket->getChildByTag(86)->isVisible());
    EXPECT_FALSE(rocket->getChildByTag(87)->isVisible());
    size_t before = game->getBricks().size();
    wait(2.5f);
    EXPECT_TRUE(game->getMissiles().empty());
    // Three balls break a few bricks meanwhile; the explosion takes a whole block of them.
    EXPECT_LE(game->getBricks().size() + 15, before);
}

TEST_F(Krakout, ABombOrTheLastBallEndsTheGame) {
    start();
    launch();
    game->eatProp(miniGameKrakout::GIFT_BOMB);
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
    EXPECT_NE(findInArcade<miniGameOverScene>(), nullptr);
    // More than 50 seconds remain, so it was the bomb and not the clock that ended the game.
    EXPECT_GT(game->getTimerBar()->getCurTime(), 50);
    arcade()->closeMiniGames();

    start();
    launch();
    game->eatProp(miniGameKrakout::GIFT_BALLS);
    ASSERT_EQ(game->getBalls().size(), 3u);
    for (const auto& ball : std::vector<eng::RefPtr<miniKrakoutBallObj>>(game->getBalls())) {
        // Checked before each ball is destroyed, with three, two and then one left: losing a ball
        // must not end the game while another remains.
        EXPECT_EQ(game->getGameState(), MINI_GAME_PLAYING);
        ball->ballDestory();
        wait(0.35f);
    }
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
}

TEST_F(Krakout, BallsNeverLeaveTheFieldInLongSeededRuns) {
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        srand48(dt < 0.02f ? 101 : 202);
        int frames = 0, games = 0, broken = 0;
        // The limit of 20 games stops the loop if games keep ending early; the frame count checked
        // after it then fails.
        while (frames < 9000 && games < 20) {
            ++games;
            start();
            eng::Vec2 aim = game->getBox()->convertToWorldSpace(game->getPaddle()->getPosition() + eng::Vec2(180, 300));
            touch(eng::EventTouch::Phase::BEGAN, aim);
            while (game->getGameState() == MINI_GAME_PLAYING && frames < 9000) {
                // Refilling the clock every frame keeps time from ending the game.
                game->getTimerBar()->setCurTime(60);
                // Bombs would end the run early; the walls keep their ball and missile gifts.
                for (const auto& brick : game->getBricks())
                    if (brick->getRewardItem() == miniGameKrakout::GIFT_BOMB) brick->setRewardItem(0);
                // The finger follows the lowest ball, so the paddle moves and bends bounces.
                const miniKrakoutBallObj* lowest = nullptr;
                for (const auto& ball : game->getBalls())
                    if (ball->getState() == 0 && (!lowest || ball->getPositionY() < lowest->getPositionY())) lowest = ball.get();
                // The offset sweeps from -48 to 48 over 97 frames, so the ball meets different
                // parts of the paddle instead of its middle each time.
                if (lowest)
                    touch(eng::EventTouch::Phase::MOVED,
                          game->getBox()->convertToWorldSpace({lowest->getPositionX() + (frames % 97) - 48.0f, 150}));
                ctx().step(dt);
                ++frames;
                for (const auto& ball : game->getBalls()) {
                    // Only balls in state 0 are held to the limits.
                    if (ball->getState() != 0) continue;
                    eng::Vec2 p = ball->getPosition();
                    ASSERT_GE(p.x, 30 - 1e-3) << "frame " << frames;
                    ASSERT_LE(p.x, 610 + 1e-3) << "frame " << frames;
                    ASSERT_LE(p.y, 750 + 1e-3) << "frame " << frames;
                    ASSERT_GE(p.y, 20) << "frame " << frames;
                }
            }
            broken += game->getScore();
            touch(eng::EventTouch::Phase::ENDED, aim);
            arcade()->closeMiniGames();
        }
        EXPECT_GE(frames, 9000) << "dt " << dt;
        EXPECT_GT(broken, 300) << "the balls were breaking bricks all along";
    }
}
