#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace eng {
class ActionInterval;
class Animate;
class Animation;
class FiniteTimeAction;
class Node;
}  // namespace eng

// Animation building, the two press animations and releasing sprite sheets.
class PlumeHelper {
public:
    // Frames named by pattern (printf with one integer) from first to last inclusive, each
    // shown for `delay` seconds; no frames when first > last.
    static eng::Animate* createAnimate(const std::string& pattern, int first, int last, float delay);
    static eng::Animation* createAnimation(const std::string& pattern, int first, int last, float delay);
    // Pop-in of a dialog frame or item: 0.6 s of uniform scale steps.
    static eng::ActionInterval* createReboundAnimate();
    // Squash of a pressed button: 0.6 s of x/y scale steps.
    static eng::ActionInterval* createRebound2Animate();

    // Every button that flies, drops or zooms in goes through these two, so that a touch
    // caught during its entrance never leaves it stranded where the touch stopped it:
    // runEntrance() remembers where the button comes to rest and starts the entrance;
    // pressButton() stops the button's actions, puts it at that resting place if it had not
    // arrived, then runs the squash (createRebound2Animate) and calls `then` at its end.
    static void runEntrance(eng::Node* button, eng::FiniteTimeAction* entrance, eng::Vec2 restPosition,
                            float restScale = 1.0f);
    static void pressButton(eng::Node* button, std::function<void()> then);

    static void removeOnePlistFile(const std::string& sheetName);
    static void removeOnePngFile(const std::string& imageName);
    // Empties the animation, sprite-frame and texture caches at a screen change, except the
    // sheets that a sprite still in the running scene draws from.
    static void removeAllImgRes();

    enum LightNodeKind { LIGHT_SPRITE = 0, LIGHT_BUTTON = 1 };
    // A light picture sweeping across the node's shape forever.
    static void createDynamicLightShadow(int kind, eng::Node* node, const std::string& lightFile);
};
