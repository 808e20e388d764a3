/*
 * Reads and writes a node's percent layout wherever it is kept, in the widget or in a
 * LayoutParameter held as user object, and treats an empty layout as none.
 */
#include "engine/ui/PercentLayout.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

LayoutParameter* LayoutParameter::create() { return createRef<LayoutParameter>(); }

const PercentLayout* getPercentLayout(const Node* node) {
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->getPercentLayout().empty() ? nullptr : &w->getPercentLayout();
    auto* p = dynamic_cast<LayoutParameter*>(node ? node->getUserObject() : nullptr);
    return p && !p->percent.empty() ? &p->percent : nullptr;
}

void setPercentLayout(Node* node, const PercentLayout& layout) {
    if (auto* w = dynamic_cast<Widget*>(node)) return w->setPercentLayout(layout);
    if (auto* p = dynamic_cast<LayoutParameter*>(node->getUserObject())) {
        // An empty layout is stored too: that clears the old one, and getPercentLayout then
        // returns null.
        p->percent = layout;
        return;
    }
    if (layout.empty()) return;
    LayoutParameter* p = LayoutParameter::create();
    p->percent = layout;
    node->setUserObject(p);
}

}  // namespace eng::ui
