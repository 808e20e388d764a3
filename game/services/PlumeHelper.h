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
    // The frame changed shape: a button keeps its distance from the edge it sits by, so it
    // moves by `by`; one with an entrance gets a new resting place and settles there at once
    // (its entrance was flying to the old one).
    static void moveWithFrame(eng::Node* button, eng::Vec2 by);
    // The same for an overlay built in code around the frame's centre (a dim over the whole
    // frame, a panel in its middle): a child as big as the old frame takes the new one, the
    // others move by half the change.
    static void recentreChildren(eng::Node* overlay, eng::Size before, eng::Size after);

    static void removeOnePlistFile(const std::string& sheetName);
    static void removeOnePngFile(const std::string& imageName);
    // Empties the animation, sprite-frame and texture caches at a screen change, except the
    // sheets that a sprite still in the running scene draws from.
    static void removeAllImgRes();

    enum LightNodeKind { LIGHT_SPRITE = 0, LIGHT_BUTTON = 1 };
    // A light picture sweeping across the node's shape forever.
    static void createDynamicLightShadow(int kind, eng::Node* node, const std::string& lightFile);
};
