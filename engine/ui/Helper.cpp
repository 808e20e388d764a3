/*
 * Applies percent sizes and positions down a node tree, and finds nodes by name or by path. Both
 * layout passes go from parent to child, because a child's percentages are taken from its parent's
 * content size, and refresh a list only after everything below it is done. doLayout() sets percent
 * positions outright, while followResize() shifts the current ones.
 */
#include "engine/ui/Helper.h"

#include "engine/scene/Node.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PercentLayout.h"

namespace eng::ui {

namespace {

// Percentages are fractions: in a 200 by 100 parent, position (0.5, 0.25) becomes (100, 25).
void applyPercent(Node* node) {
    const PercentLayout* p = getPercentLayout(node);
    Node* parent = node->getParent();
    if (!p || !parent) return;
    const Size& ps = parent->getContentSize();
    if (p->size) node->setContentSize(Size(ps.width * p->size->width, ps.height * p->size->height));
    if (p->position) node->setPosition(ps.width * p->position->x, ps.height * p->position->y);
}

void layoutBelow(Node* node) {
    // By index: a list restacking its items does not add or remove any.
    const auto& children = node->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        applyPercent(children[i]);
        layoutBelow(children[i]);
    }
    if (auto* list = dynamic_cast<ListView*>(node)) list->refreshView();
}

// Expects the node to have its new size already, with `before` the old one. If the width goes from
// 400 to 600, a child at 0.5 that had slid to x 230 moves by 100 to 330.
void followBelow(Node* node, const Size& before) {
    const Size& now = node->getContentSize();
    const auto& children = node->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        // Copied before the resize below, since the child's own children need the old size to work
        // out their shift.
        const Size childBefore = child->getContentSize();
        if (const PercentLayout* p = getPercentLayout(child)) {
            if (p->size) child->setContentSize(Size(now.width * p->size->width, now.height * p->size->height));
            if (p->position)
                child->setPosition(child->getPosition() + Vec2((now.width - before.width) * p->position->x,
                                                               (now.height - before.height) * p->position->y));
        }
        followBelow(child, childBefore);
    }
    if (auto* list = dynamic_cast<ListView*>(node)) list->refreshView();
}

Node* seek(Node* node, const std::string& name) {
    for (Node* child : node->getChildren()) {
        if (child->getName() == name) return child;
        if (Node* found = seek(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void Helper::doLayout(Node* root) {
    if (root) layoutBelow(root);
}

void Helper::followResize(Node* root, const Size& rootBefore) {
    if (root) followBelow(root, rootBefore);
}

Node* Helper::seekNodeByName(Node* root, const std::string& name) { return root ? seek(root, name) : nullptr; }

// Only the first node of that name is tried: if it is no widget, the result is null even when a
// widget of the same name follows.
Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return dynamic_cast<Widget*>(seekNodeByName(root, name));
}

Node* Helper::childByName(Node* parent, const std::string& name) {
    if (auto* scroller = dynamic_cast<ScrollView*>(parent)) parent = scroller->getInnerContainer();
    for (Node* child : parent->getChildren())
        if (child->getName() == name) return child;
    return nullptr;
}

Node* Helper::seekNodeByPath(Node* root, const std::string& path) {
    Node* n = root;
    size_t start = 0;
    while (n && start < path.size()) {
        size_t slash = path.find('/', start);
        // The last name runs to the end, which puts `start` past the size and ends the loop.
        if (slash == std::string::npos) slash = path.size();
        n = childByName(n, path.substr(start, slash - start));
        start = slash + 1;
    }
    return n;
}

}  // namespace eng::ui
