#pragma once

#include <string>

namespace eng {
class ActionInterval;
class Animate;
class Animation;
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

    static void removeOnePlistFile(const std::string& sheetName);
    static void removeOnePngFile(const std::string& imageName);
    static void removeAllImgRes();

    enum LightNodeKind { LIGHT_SPRITE = 0, LIGHT_BUTTON = 1 };
    // A light picture sweeping across the node's shape forever.
    static void createDynamicLightShadow(int kind, eng::Node* node, const std::string& lightFile);
};
