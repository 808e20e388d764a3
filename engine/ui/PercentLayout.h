#pragma once

#include <optional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
}

namespace eng::ui {

// Position and size as fractions of the parent's content size, applied by Helper::doLayout.
struct PercentLayout {
    std::optional<Vec2> position;
    std::optional<Size> size;
    bool empty() const { return !position && !size; }
};

// Carries the percent layout of a plain node (a sprite or a node in a layout file) as the
// node's user object; widgets keep theirs as a member.
class LayoutParameter : public Ref {
public:
    static LayoutParameter* create();
    bool init() { return true; }
    PercentLayout percent;
};

// The percent layout of any node, or null when it has none.
const PercentLayout* getPercentLayout(const Node* node);
void setPercentLayout(Node* node, const PercentLayout& layout);

}  // namespace eng::ui
