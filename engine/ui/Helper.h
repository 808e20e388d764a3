#pragma once

#include <string>

namespace eng {
class Node;
}

namespace eng::ui {

class Widget;

// Walks over loaded layouts.
class Helper {
public:
    // The layout pass: every node below `root` with a percent position or size takes it from
    // its parent's content size, parents before children; lists restack afterwards. Run it
    // again after resizing the root (a layout sized to the visible screen).
    static void doLayout(Node* root);
    // The layout pass for a root that was resized while its screen runs (`rootBefore` is
    // its size before): percent sizes are taken afresh, and a node with a percent position
    // moves by as much as that position moved, so what the code did to it since (a slide,
    // a fly-in, a drag) is kept.
    static void followResize(Node* root, const Size& rootBefore);

    // The first node below `root` (pre-order, root itself excluded) with that name.
    static Node* seekNodeByName(Node* root, const std::string& name);
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    // The node at a path of names ("a/b/c"), each step among the children of the last; the
    // children of a scroll view are those of its inner container. Empty path: root.
    static Node* seekNodeByPath(Node* root, const std::string& path);
    static Node* childByName(Node* parent, const std::string& name);
};

}  // namespace eng::ui
