#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {

class Node;

// What a monkey does next: a seeded stream of random player input over the design frame,
// written as automation script lines so that a script, a test and a recording all speak the
// same language. The stream depends only on the seed and the targets offered, on every
// machine (no standard distributions, whose results differ between libraries).
class MonkeyInput {
public:
    // Relative weights of the kinds of input; zero switches a kind off.
    struct Mix {
        unsigned tap = 50, drag = 25, back = 5, tilt = 5, wait = 15;
    };

    MonkeyInput(uint64_t seed, Rect area, Mix mix);
    MonkeyInput(uint64_t seed, Rect area) : MonkeyInput(seed, area, Mix{}) {}

    // The next event as one script line ("tap 120.5,300", "drag 10,20 300,40 0.35", "back",
    // "tilt 0.4 -0.2", "wait 0.25"). With targets (points worth aiming at, such as the
    // centres of widgets that take touches), most taps and drag starts land on one of them.
    std::string next(const std::vector<Vec2>& targets = {});

    uint64_t nextBits();
    // Uniform in [0, n); n > 0.
    unsigned below(unsigned n);
    // Uniform in [low, high).
    float between(float low, float high);

private:
    Vec2 pointIn(const std::vector<Vec2>& targets);

    uint64_t state_;
    Rect area_;
    Mix mix_;
};

// Centres (design coordinates) of what under root takes touches now (widgets, and the items
// of enabled menus) and is shown, with every ancestor visible: what a monkey aims at.
std::vector<Vec2> touchTargets(Node* root);

}  // namespace eng
