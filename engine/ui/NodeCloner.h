#pragma once

namespace eng {
class Node;
}

namespace eng::ui {

// A deep copy of a node and its subtree: widgets through Widget::clone(); plain nodes, layers,
// sprites, labels of every kind (char-map ones too), particle systems, clipping nodes (with a
// copy of the stencil), draw nodes and progress timers (with a copy of the sprite) property
// by property. A node of any other type (a game's own subclass) is left out with one log
// line naming it.
Node* cloneNode(const Node* node);

// The properties every node has: name, tag, transform, size, look, cascading, percent layout.
void copyNodeProperties(const Node& from, Node& to);

}  // namespace eng::ui
