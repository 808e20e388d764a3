#pragma once

#include "engine/ui/JsonReader.h"
#include "engine/ui/LayoutDesc.h"

namespace eng {
class Node;
}

namespace eng::ui {

// Turns a parsed layout file into engine nodes.
class LayoutBuilder {
public:
    // Loads the file's sprite sheets and checks that every picture, font and atlas it names
    // can be found (frames also among the sheets already loaded); each one missing is a
    // fault at its JSON path.
    static void checkResources(const LayoutFile& file, Faults& faults);
    // The node tree, after a layout pass at the root's size. Expects checked resources.
    static Node* build(const LayoutFile& file);
};

}  // namespace eng::ui
