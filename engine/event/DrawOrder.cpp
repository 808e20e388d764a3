/*
 * Builds a node's path key from the node up to the root and then reverses it, sorting each sibling
 * list on the way so that its indices match drawing order.
 */
#include "engine/event/DrawOrder.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {
namespace {

uint32_t selfPosition(Node* node) {
    node->sortAllChildren();
    uint32_t below = 0;
    for (Node* child : node->getChildren())
        if (child->getLocalZOrder() < 0) ++below;
    return below;
}

// With children at z -1, 0 and 2, the positions are 0, 2 and 3; the parent itself takes 1.
uint32_t childPosition(Node* parent, Node* child) {
    parent->sortAllChildren();
    const auto& children = parent->getChildren();
    auto index = static_cast<uint32_t>(std::find(children.begin(), children.end(), child) - children.begin());
    // The parent is drawn between its negative-z children and the rest.
    return child->getLocalZOrder() < 0 ? index : index + 1;
}

}  // namespace

std::vector<uint32_t> drawOrderKey(Node* node) {
    std::vector<uint32_t> key{selfPosition(node)};
    for (Node* n = node; n->getParent(); n = n->getParent()) key.push_back(childPosition(n->getParent(), n));
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace eng
