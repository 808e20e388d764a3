/*
 * Keeps animations by name in one lazily created instance, whose map holds a RefPtr to each.
 */
#include "engine/scene/AnimationCache.h"

#include <memory>

#include "engine/scene/Animation.h"

namespace eng {
namespace {
std::unique_ptr<AnimationCache> gCache;
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!gCache) gCache.reset(new AnimationCache());
    return gCache.get();
}

// Pointers from an earlier getInstance() are invalid afterwards; the next call starts with an
// empty cache.
void AnimationCache::destroyInstance() { gCache.reset(); }

// An existing name gets the new animation; a null one leaves the entry unchanged.
void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAllAnimations() { animations_.clear(); }

}  // namespace eng
