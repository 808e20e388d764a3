#pragma once

namespace eng {
class Node;
}

namespace eng::ui {

// A deep copy of a node and its subtree: widgets through Widget::clone(), plain nodes,
// sprites and text labels property by property. Kinds that cannot be copied (particles,
// char-map labels...) are left out with one log line naming them.
Node* cloneNode(const Node* node);

// The properties every node has: name, tag, transform, size, look, cascading, percent layout.
void copyNodeProperties(const Node& from, Node& to);

}  // namespace eng::ui
