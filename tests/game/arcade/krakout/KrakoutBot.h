#pragma once

#include <algorithm>
#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/arcade/krakout/miniGameKrakout.h"

// Plays Krakout with one finger: launches, then keeps the paddle under where the next falling
// ball will land, detours for ball and missile gifts when there is time, and dodges bombs.
class KrakoutBot {
public:
    explicit KrakoutBot(miniGameKrakout* game) : game_(game) {}

    void act() {
        if (game_->getGameState() != MINI_GAME_PLAYING) return;
        eng::Node* box = game_->getBox();
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        if (!down_) {
            d->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, box->convertToWorldSpace(game_->getPaddle()->getPosition() + eng::Vec2(120, 300)));
            down_ = true;
            return;
        }
        d->dispatchTouch(eng::EventTouch::Phase::MOVED, 0, box->convertToWorldSpace({chooseX(), 150}));
    }
    void release() {
        if (!down_) return;
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, {0, 0});
        down_ = false;
    }

private:
    static constexpr float kLeft = 30, kRight = 610;

    float paddleTop() const { return game_->getPaddle()->getPositionY() + game_->getPaddle()->getContentSize().height / 2 + 10; }

    // Where a ball crosses the paddle line, folding its path at the side walls; time in seconds.
    bool landing(const miniKrakoutBallObj* ball, float& x, float& t) const {
        float a = ball->getAngle() * 3.1415926f / 180;
        float vy = ball->getSpeed() * std::sin(a), vx = ball->getSpeed() * std::cos(a);
        if (vy >= -1) return false;
        t = (ball->getPositionY() - paddleTop()) / -vy;
        float span = kRight - kLeft;
        float u = std::fmod(ball->getPositionX() - kLeft + vx * t, 2 * span);
        if (u < 0) u += 2 * span;
        x = kLeft + (u > span ? 2 * span - u : u);
        return true;
    }

    float chooseX() const {
        float px = game_->getPaddle()->getPositionX();
        float ballX = px, ballT = 1e9f;
        for (const auto& ball : game_->getBalls()) {
            float x, t;
            if (ball->getState() == 0 && landing(ball.get(), x, t) && t < ballT) {
                ballX = x;
                ballT = t;
                landingAngle_ = ball->getAngle();
            }
        }
        float target = ballX;
        // Flat bounces waste the minute: a paddle moving at the bounce bends it by up to 45 degrees.
        if (ballT < 0.5f) {
            float out = 360 - landingAngle_;
            float v = std::clamp((out - (out < 90 ? 65.0f : 115.0f)) / 45, -1.0f, 1.0f);
            if (out > 65 && out < 115) v = 0;
            const float m = 800.0f / 60;
            const float lead = 5 * m * v;
            if (ballT < 5.5f / 60) return dodgeBombs(px + v * m, ballX);
            target = ballX - lead;
        }
        for (const auto& gift : game_->getGifts()) {
            if (gift->getTag() == miniGameKrakout::GIFT_BOMB) continue;
            float t = (gift->getPositionY() - 150) / 100;
            float reach = std::fabs(gift->getPositionX() - px) / 800 + std::fabs(ballX - gift->getPositionX()) / 800;
            if (t > 0 && t + reach < ballT - 0.2f) {
                target = gift->getPositionX();
                break;
            }
        }
        return dodgeBombs(target, ballX);
    }

    float dodgeBombs(float target, float ballX) const {
        const float half = game_->getPaddle()->getContentSize().width / 2;
        for (const auto& gift : game_->getGifts()) {
            if (gift->getTag() != miniGameKrakout::GIFT_BOMB) continue;
            float t = (gift->getPositionY() - 150) / 100;
            if (t > 1.5f || std::fabs(target - gift->getPositionX()) > half + 30) continue;
            // Stand beside the bomb, on the side of the ball, still under the ball when possible.
            float side = ballX >= gift->getPositionX() ? 1.0f : -1.0f;
            float beside = gift->getPositionX() + side * (half + 35);
            if (beside < kLeft + half || beside > kRight - half) beside = gift->getPositionX() - side * (half + 35);
            target = beside;
        }
        return std::clamp(target, kLeft, kRight);
    }

    miniGameKrakout* game_;
    bool down_ = false;
    mutable float landingAngle_ = 270;
};
