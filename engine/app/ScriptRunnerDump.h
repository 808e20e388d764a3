#pragma once

#include <functional>
#include <string>

namespace eng {

class Node;

// The dynamic type's name without the engine's namespace ("Sprite", "ui::Button", "UIEyes").
std::string nodeTypeName(const Node* node);
// Text of the engine's labels, text widgets and titled buttons.
bool readEngineNodeText(const Node* node, std::string& text);
// Sprite frame a sprite shows, or the picture an image widget loaded; false when unnamed.
bool readSpriteFrameName(const Node* node, std::string& name);
// The tree under root as pretty JSON, or as one line when `compact`; "null" for no root.
std::string dumpSceneJson(Node* root, const std::function<bool(const Node*, std::string&)>& readText,
                          bool compact = false);

}  // namespace eng
