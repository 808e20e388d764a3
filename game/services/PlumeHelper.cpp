/*
 * Builds frame animations and button effects, and frees cached images. The button methods work
 * through a RestingPlace stored on the button: runEntrance() writes it, pressButton() and
 * moveWithFrame() read it back, so an interrupted entrance can still end in the right spot. The
 * remove methods clear the shared caches by sheet, by image or all together.
 * createDynamicLightShadow() stands apart and adds a clipped, endlessly moving light to a node.
 */
#include "game/services/PlumeHelper.h"

#include <cstdio>
#include <unordered_set>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"

namespace {
// The pattern needs exactly one integer conversion: "a%d.png" with 3 gives "a3.png". Names longer
// than 255 characters are cut to fit the buffer.
std::string frameName(const std::string& pattern, int index) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern.c_str(), index);
    return buf;
}

struct ScaleStep {
    float x, y;
};
// Each dip is shallower than the last (0.85, 0.925, 0.975) with a return to 1 between them, so the
// bounce dies away. Six steps of kStepSeconds make 0.6 s.
constexpr ScaleStep kRebound[] = {{0.85f, 0.85f}, {1.0f, 1.0f}, {0.925f, 0.925f},
                                  {1.0f, 1.0f},   {0.975f, 0.975f}, {1.0f, 1.0f}};
// Narrows x first, then y, which gives the squash. The last step must be 1, 1, or the button would
// stay deformed.
constexpr ScaleStep kRebound2[] = {{0.7f, 1.0f}, {1.0f, 0.7f}, {0.85f, 1.0f},
                                   {1.0f, 0.985f}, {0.95f, 1.0f}, {1.0f, 1.0f}};
constexpr float kStepSeconds = 0.1f;

// Where a button comes to rest after its entrance, carried by the button itself.
class RestingPlace : public eng::Ref {
public:
    bool init() { return true; }
    eng::Vec2 position;
    float scale = 1.0f;
};

// Walks the whole subtree depth first. The set keeps one entry for a texture that several sprites
// share.
void collectSpriteTextures(const eng::Node* node, std::unordered_set<const eng::Texture2D*>& out) {
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node); sprite && sprite->getTexture())
        out.insert(sprite->getTexture());
    for (const eng::Node* child : node->getChildren()) collectSpriteTextures(child, out);
}

template <size_t N>
eng::ActionInterval* scaleSteps(const ScaleStep (&steps)[N]) {
    std::vector<eng::FiniteTimeAction*> actions;
    // ScaleTo targets are absolute, so the node ends at the table's last scale whatever scale it
    // started with.
    for (const ScaleStep& s : steps) actions.push_back(eng::ScaleTo::create(kStepSeconds, s.x, s.y));
    return eng::Sequence::create(actions);
}
}  // namespace

eng::Animation* PlumeHelper::createAnimation(const std::string& pattern, int first, int last, float delay) {
    eng::Animation* animation = eng::Animation::create();
    auto* frames = eng::SpriteFrameCache::getInstance();
    // A frame name the cache doesn't know is skipped, so the animation gets shorter instead of
    // failing.
    for (int i = first; i <= last; ++i)
        if (eng::SpriteFrame* frame = frames->getSpriteFrameByName(frameName(pattern, i)))
            animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delay);
    return animation;
}

eng::Animate* PlumeHelper::createAnimate(const std::string& pattern, int first, int last, float delay) {
    return eng::Animate::create(createAnimation(pattern, first, last, delay));
}

eng::ActionInterval* PlumeHelper::createReboundAnimate() { return scaleSteps(kRebound); }

eng::ActionInterval* PlumeHelper::createRebound2Animate() { return scaleSteps(kRebound2); }

void PlumeHelper::runEntrance(eng::Node* button, eng::FiniteTimeAction* entrance, eng::Vec2 restPosition,
                              float restScale) {
    if (!button) return;
    auto* rest = eng::createRef<RestingPlace>();
    rest->position = restPosition;
    rest->scale = restScale;
    // This takes the button's user-object slot. Another object stored there later makes the casts
    // below fail, and the button is then treated as having no resting place.
    button->setUserObject(rest);
    if (entrance) button->runAction(entrance);
}

void PlumeHelper::pressButton(eng::Node* button, std::function<void()> then) {
    if (!button) return;
    // Stopped before the position is set, since a move still running would carry the button off
    // again on the next frame. This ends every action on the button, not just the entrance.
    button->stopAllActions();
    if (auto* rest = dynamic_cast<RestingPlace*>(button->getUserObject())) {
        button->setPosition(rest->position);
        button->setScale(rest->scale);
    }
    auto* squash = createRebound2Animate();
    if (!then) {
        button->runAction(squash);
        return;
    }
    // The callback is the last link of the sequence, so it runs after the 0.6 s squash; if the
    // button's actions are stopped before that, it is not called.
    button->runAction(eng::Sequence::create({squash, eng::CallFunc::create(std::move(then))}));
}

void PlumeHelper::moveWithFrame(eng::Node* button, eng::Vec2 by) {
    if (!button) return;
    auto* rest = dynamic_cast<RestingPlace*>(button->getUserObject());
    // Without a resting place the button is only shifted, and its running actions go on.
    if (!rest) {
        button->setPosition(button->getPosition() + by);
        return;
    }
    button->stopAllActions();
    rest->position = rest->position + by;
    button->setPosition(rest->position);
    button->setScale(rest->scale);
}

void PlumeHelper::recentreChildren(eng::Node* overlay, eng::Size before, eng::Size after) {
    if (!overlay) return;
    // From 800x600 to 1000x600, half is (100, 0), which is how far the centre moves.
    const eng::Vec2 half((after.width - before.width) / 2, (after.height - before.height) / 2);
    for (eng::Node* child : overlay->getChildren()) {
        // Both tests must hold for a child to count as a full-frame cover. One of the same size
        // placed elsewhere is moved, not resized.
        if (child->getContentSize() == before && child->getPosition() == eng::Vec2::ZERO)
            child->setContentSize(after);
        else
            child->setPosition(child->getPosition() + half);
    }
}

void PlumeHelper::removeOnePlistFile(const std::string& sheetName) {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ImgRes/" + sheetName + ".plist");
    eng::TextureCache::getInstance()->removeTextureForKey("ImgRes/" + sheetName + ".png");
}

void PlumeHelper::removeOnePngFile(const std::string& imageName) {
    eng::TextureCache::getInstance()->removeTextureForKey("ImgRes/" + imageName + ".png");
}

void PlumeHelper::removeAllImgRes() {
    eng::AnimationCache::destroyInstance();
    // What is still in the scene stays on show across the switch (the arcade opened over the
    // old screen, the gem pop-up): the sheets it draws from stay whole.
    std::unordered_set<const eng::Texture2D*> onShow;
    // Gathered before the sprite frames are removed, because this set decides which of them stay.
    // With no running scene it is empty and no sheet is spared.
    if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) collectSpriteTextures(scene, onShow);
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesExcept(onShow);
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::AudioEngine::unloadIdleEffects();
}

// Uses a copy of the node's picture as a stencil and slides the light behind it, so the light
// shows only within the node's shape. Nothing is added when the kind is unknown or the node isn't
// of the type that the kind names.
void PlumeHelper::createDynamicLightShadow(int kind, eng::Node* node, const std::string& lightFile) {
    if (!node) return;
    eng::Size size = node->getContentSize();
    eng::Node* stencil = nullptr;
    if (kind == LIGHT_SPRITE) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (!sprite || !sprite->getSpriteFrame()) return;
        stencil = eng::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
    } else if (kind == LIGHT_BUTTON) {
        auto* button = dynamic_cast<eng::ui::Button*>(node);
        if (!button) return;
        // The stencil is taken from a clone, so the button keeps its own picture.
        auto* copy = dynamic_cast<eng::ui::Button*>(button->clone());
        if (!copy) return;
        stencil = copy->getRendererNormal();
    }
    if (!stencil) return;
    // The stencil is drawn by the clipping node alone, so it leaves the copy it came from.
    eng::RefPtr<eng::Node> keep(stencil);
    // The reference in keep holds the stencil across this call; otherwise leaving its parent could
    // free it before the clip takes it.
    stencil->removeFromParentAndCleanup(false);
    eng::ClippingNode* clip = eng::ClippingNode::create();
    // Nearly transparent pixels don't count as part of the shape, so the light stays off the
    // picture's clear margins.
    clip->setAlphaThreshold(0.05f);
    clip->setContentSize(size);
    clip->setPosition(size.width / 2, size.height / 2);
    node->addChild(clip);
    clip->setStencil(stencil);
    eng::Sprite* light = eng::Sprite::create(lightFile);
    light->setPosition(-size.width, 0);
    clip->addChild(light, 2);
    // The clip sits at the node's middle, so for a width of 200 the light runs from -200 to 200
    // and back, 4 s a round.
    light->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveTo::create(2.0f, {size.width, 0}), eng::MoveTo::create(2.0f, {-size.width, 0})})));
}
