#pragma once

// What the rows of the frame table share: stepping the game, finding nodes in the running
// scene, touches as a finger makes them, and opening a screen or a patient.

#include <functional>
#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/base/Types.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {
class Application;
}
class UIEyes;

namespace frames {

inline constexpr float kDt = 1.0f / 60.0f;

void step(eng::Application& app, float seconds);

void touch(eng::EventTouch::Phase phase, eng::Vec2 at);
void tap(eng::Vec2 at);
void tap(eng::Node* node);

// The first node below `from`, depth first, that is a T and passes `match`.
template <class T>
T* findBelow(eng::Node* from, const std::function<bool(T*)>& match = [](T*) { return true; }) {
    if (!from) return nullptr;
    if (auto* node = dynamic_cast<T*>(from); node && match(node)) return node;
    for (eng::Node* child : from->getChildren())
        if (T* found = findBelow<T>(child, match)) return found;
    return nullptr;
}

template <class T>
T* find(const std::function<bool(T*)>& match = [](T*) { return true; }) {
    return findBelow<T>(eng::Director::getInstance()->getRunningScene(), match);
}

// A visible node of that name in the running scene.
eng::Node* named(const std::string& name);

// One of the four top screens with its entrance over; an open arcade is closed first.
void openScreen(eng::Application& app, int screen);
// The treatment of patient 0..5 with tool bar `variant`, settled.
UIEyes* openTreatment(eng::Application& app, int patient, int variant);
// The first tool of the bar on the page on show.
eng::Node* firstTool(UIEyes* scene);

}  // namespace frames
