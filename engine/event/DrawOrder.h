#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class Node;

// A node's place in drawing order as a path from the root: at each level the position of the
// next node among its parent's drawing sequence (children below zero z, the parent itself,
// the other children), ending with the node's own place among its children. Comparing two
// keys lexicographically compares when the nodes are drawn; sorts the children it passes.
std::vector<uint32_t> drawOrderKey(Node* node);

}  // namespace eng
