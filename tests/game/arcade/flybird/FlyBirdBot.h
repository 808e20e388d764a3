#pragma once

#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/arcade/flybird/miniGameFlyBird.h"

// Flies towards the height of the next coin and away from a bomb close ahead, hopping when
// the bird, a moment from now, would be below the height it wants.
class FlyBirdBot {
public:
    explicit FlyBirdBot(miniGameFlyBird* game) : game_(game) {}

    void act() {
        if (game_->getGameState() != MINI_GAME_PLAYING) return;
        eng::Sprite* bird = game_->getBird();
        float y = bird->getPositionY();
        float ahead = y + game_->getVerticalSpeed() * 0.12f;
        if (ahead < wantedHeight(bird->getPosition()) || y < 190) hop();
    }

private:
    // The first coin the bird can still reach in time, kept away from a bomb that crosses soon.
    float wantedHeight(eng::Vec2 bird) const {
        float speed = game_->getSpeed();
        float coinT = 1e9f, coinY = 520;
        for (const auto& object : game_->getObjects()) {
            if (object->getState() != miniFlyBirdObj::FLYING) continue;
            eng::Vec2 p = object->getPosition();
            float t = (p.x - bird.x) / speed;
            if (t < -0.1f || object->getObjType() != miniFlyBirdObj::COIN) continue;
            bool reachable = p.y > bird.y ? (p.y - bird.y) < 90 + 420 * t : (bird.y - p.y) < 90 + 700 * t;
            if (reachable && t < coinT) {
                coinT = t;
                coinY = p.y;
            }
        }
        for (const auto& object : game_->getObjects()) {
            if (object->getState() != miniFlyBirdObj::FLYING || object->getObjType() != miniFlyBirdObj::BOMB) continue;
            eng::Vec2 p = object->getPosition();
            float t = (p.x - bird.x) / speed;
            if (t < -0.15f || t > 0.8f || t > coinT + 0.1f) continue;
            if (std::fabs(coinY - p.y) < 150) coinY = p.y > 560 ? p.y - 200 : p.y + 200;
        }
        // Hopping this far below the coin centres the bird's hop-and-fall band on it.
        return coinY - 90;
    }
    void hop() {
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, {320, 300});
        d->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, {320, 300});
    }

    miniGameFlyBird* game_;
};
