#pragma once

#include <string>

#include "engine/ui/LayoutDesc.h"

namespace eng {
class Node;
}

namespace eng::ui {

class ActionTimeline;

// Loads layout files (JSON, see docs/layouts.md). Every failure gives null and one log line:
// "can't find file(<file>)" for a missing file, else "<file>: <json path>: <what>" for each
// fault of a malformed file, joined with "; ".
class LayoutLoader {
public:
    // The node tree, laid out at the root's own size (BaseNode-style owners resize the root
    // and run Helper::doLayout again).
    static Node* createNode(const std::string& file);
    static Node* createNodeFromString(const std::string& json, const std::string& label);
    // The timeline of the same file, to run on the node created from it. A file without a
    // timeline section gives an empty one.
    static ActionTimeline* createTimeline(const std::string& file);
    static ActionTimeline* createTimelineFromString(const std::string& json, const std::string& label);

    // Starts decoding, in the background, the sprite sheets and pictures the file names, for a
    // screen about to open (docs/preloading.md); building the file later finds them ready.
    // False, after the loader's log line, when the file is missing or malformed.
    static bool preloadResources(const std::string& file);

    enum class Check {
        Syntax,     // the JSON and its schema only
        Resources,  // also loads the file's sheets and looks up every picture and font
    };
    // Reads and checks a file without building it; on failure `faultLine` is what would be
    // logged.
    static bool check(const std::string& file, LayoutFile& out, std::string& faultLine, Check level = Check::Resources);
    static bool checkString(const std::string& json, const std::string& label, LayoutFile& out, std::string& faultLine,
                            Check level = Check::Resources);
};

}  // namespace eng::ui
