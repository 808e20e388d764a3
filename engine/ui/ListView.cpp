/*
 * Stacks the children of a scroll view's inner container from the top down. Changes to the
 * children, margin, gravity or list size are applied first and then followed by refreshView, which
 * works out the positions afresh. It starts from the current children and sizes, so a repeated
 * call gives the same stack.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace eng::ui {

ListView* ListView::create() { return createRef<ListView>(); }

void ListView::addChild(Node* child, int z) {
    ScrollView::addChild(child, z);
    refreshView();
}

void ListView::addChild(Node* child, int z, int tag) {
    ScrollView::addChild(child, z, tag);
    refreshView();
}

void ListView::addChild(Node* child, int z, const std::string& name) {
    ScrollView::addChild(child, z, name);
    refreshView();
}

void ListView::removeChild(Node* child, bool cleanup) {
    ScrollView::removeChild(child, cleanup);
    refreshView();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    refreshView();
}

void ListView::removeItem(size_t index) {
    if (Widget* item = getItem(index)) removeChild(item, true);
}

// The index counts all children of the container, so it can differ from a position in getItems,
// which skips children that are not widgets; such a child gives null here.
Widget* ListView::getItem(size_t index) const {
    const auto& items = getInnerContainer()->getChildren();
    return index < items.size() ? dynamic_cast<Widget*>(items[index]) : nullptr;
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> out;
    for (Node* n : getInnerContainer()->getChildren())
        if (auto* w = dynamic_cast<Widget*>(n)) out.push_back(w);
    return out;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setGravity(TextAlign gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    // A resize can arrive before the inner container exists.
    if (inner_) refreshView();
}

void ListView::refreshView() {
    Layout* inner = getInnerContainer();
    // Stacking reads the child list in order, so the sorting has to be done first.
    inner->sortAllChildren();
    const auto& items = inner->getChildren();
    float total = 0;
    for (Node* n : items) total += n->getContentSize().height;
    // Margins lie between items only: three items of 20 with a margin of 5 need 60 + 10 = 70.
    if (!items.empty()) total += margin_ * float(items.size() - 1);
    setInnerContainerSize(Size(contentSize_.width, total));
    const float width = inner->getContentSize().width;
    float top = inner->getContentSize().height;
    for (Node* n : items) {
        const Size& s = n->getContentSize();
        const Vec2& a = n->getAnchorPoint();
        // For a width of 200 and an item 50 wide with anchor 0.5, x is 25 at the left, 175 at the
        // right and 100 in the centre.
        float x = gravity_ == TextAlign::Left    ? a.x * s.width
                  : gravity_ == TextAlign::Right ? width - (1 - a.x) * s.width
                                                 : width * 0.5f + (a.x - 0.5f) * s.width;
        n->setPosition(x, top - (1 - a.y) * s.height);
        top -= s.height + margin_;
    }
}

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    if (auto* m = dynamic_cast<const ListView*>(model)) {
        margin_ = m->margin_;
        gravity_ = m->gravity_;
    }
}

}  // namespace eng::ui
