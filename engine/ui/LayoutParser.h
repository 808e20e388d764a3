#pragma once

#include <string>

#include "engine/ui/JsonReader.h"
#include "engine/ui/LayoutDesc.h"

namespace eng::ui {

// Reads a layout file's JSON into a LayoutFile. Every fault is recorded with its JSON path;
// unknown node types and properties are faults, never silently dropped.
class LayoutParser {
public:
    // Nesting of children deeper than this is refused (hostile files would exhaust the stack).
    static constexpr int kMaxDepth = 64;

    static bool parse(const std::string& json, LayoutFile& out, Faults& faults);
};

// Pieces of the parser, shared by its source files.
namespace detail {
using Value = rapidjson::Value;
// Reads the node's own properties (not "type", not "children", not the top-level keys).
// Returns false when `key` is not a property of any node kind.
bool readNodeProperty(JsonReader& r, const std::string& key, const Value& v, NodeDesc& node);
// Checks what a kind needs once all its properties are read.
void checkNodeComplete(JsonReader& r, const NodeDesc& node);
void readTimeline(JsonReader& r, const Value& v, const NodeDesc& root, TimelineDesc& out);
bool readImageRef(JsonReader& r, const Value& v, ImageRef& out);
}  // namespace detail

}  // namespace eng::ui
