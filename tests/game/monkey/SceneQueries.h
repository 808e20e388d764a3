#pragma once

// Questions the monkey's tests ask of the scene tree.

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "game/arcade/miniGameShared.h"

// Whether the node and every one of its ancestors is visible.
inline bool shownWithAncestors(const eng::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The first direct child of `parent` that is a T.
template <class T>
T* childOf(eng::Node* parent) {
    if (!parent) return nullptr;
    for (eng::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// The arcade's T (its chooser, a game, the game-over panel), if one is open.
template <class T>
T* inArcade() {
    return childOf<T>(miniGameShared::getInstance()->getGlobalLayer());
}
