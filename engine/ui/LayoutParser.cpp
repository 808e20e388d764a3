/*
 * Turns JSON text into a LayoutFile, collecting faults along the way instead of stopping at the
 * first. parse checks the syntax and then lets a NodeWalker go down the node tree, which handles
 * type, children and the top-level keys itself and passes the other keys to the detail functions.
 * Scope objects track the JSON path as the walk goes down and back up, so a fault is recorded
 * where it occurs.
 */
#include "engine/ui/LayoutParser.h"

#include <rapidjson/error/en.h>

namespace eng::ui {

namespace {

using detail::Value;

constexpr int kFormatVersion = 1;

// Walks one document and fills the LayoutFile it refers to. It holds references only, so the
// reader and the file must outlive it.
class NodeWalker {
public:
    NodeWalker(JsonReader& r, LayoutFile& file) : r_(r), file_(file) {}

    void readRoot(const Value& v) {
        const Value* timeline = nullptr;
        // The timeline is only remembered during the walk and read afterwards. Its tracks name
        // nodes, and JSON members may come in any order, so the tree has to be complete first. The
        // pointer refers into the document, which must still be alive.
        readNode(v, file_.root, 0, &timeline);
        if (timeline) {
            JsonReader::Scope s(r_, "timeline");
            TimelineDesc t;
            detail::readTimeline(r_, *timeline, file_.root, t);
            file_.timeline = std::move(t);
        }
    }

private:
    // Keys that only the top-level object may hold.
    bool readTopLevelKey(const std::string& key, const Value& v, const Value** timeline) {
        // Opened before the key is known to be a top-level one. If it isn't, the scope closes on
        // return, and the next reader starts again from the node's path.
        JsonReader::Scope s(r_, key);
        if (key == "version") {
            int version = 0;
            // A value readInt rejects doesn't get the version message as well.
            if (r_.readInt(v, version, 0, 1000) && version != kFormatVersion)
                r_.fault("unsupported version " + std::to_string(version));
        } else if (key == "designSize") {
            Size size;
            if (r_.readSize(v, size)) file_.designSize = size;
        } else if (key == "spriteSheets") {
            readSheets(v, file_.spriteSheets);

        } else if (key == "timeline") {
            *timeline = &v;
        } else {
            return false;
        }
        return true;
    }

    void readSheets(const Value& v, std::vector<std::string>& out) {
        if (!v.IsArray()) return r_.fault("expected an array of sprite sheet files");
        for (unsigned i = 0; i < v.Size(); ++i) {
            JsonReader::Scope s(r_, i);
            std::string sheet;
            if (r_.readNonEmptyString(v[i], sheet)) out.push_back(sheet);
        }
    }

    // Must list the same keys as readTopLevelKey; it serves to tell a misplaced key from an
    // unknown one.
    static bool isTopLevelKey(const std::string& key) {
        return key == "version" || key == "designSize" || key == "spriteSheets" || key == "timeline";
    }

    // `timeline` is non-null for the root alone, and that is what permits the top-level keys. On a
    // child, "designSize" falls through to the fault at the end of the loop.
    void readNode(const Value& v, NodeDesc& node, int depth, const Value** timeline) {
        node.jsonPath = r_.path();
        if (!v.IsObject()) return r_.fault("expected a node object");
        // The type is looked up ahead of the loop, because it may stand anywhere in the object and
        // the node should have its kind before its properties are read. Without a valid type the
        // rest of the node, children included, is skipped.
        if (!readType(v, node)) return;
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            // Built with the explicit length, so a key containing a null character isn't cut short
            // and mistaken for a known one.
            std::string key(m->name.GetString(), m->name.GetStringLength());
            if (key == "type") continue;
            if (key == "children") {
                readChildren(m->value, node, depth);
                continue;
            }
            if (timeline && readTopLevelKey(key, m->value, timeline)) continue;
            if (detail::readNodeProperty(r_, key, m->value, node)) continue;
            JsonReader::Scope s(r_, key);
            r_.fault(isTopLevelKey(key) ? "only allowed in the top-level object" : "unknown property");
        }
        // Runs after the loop, since only then is it certain that a property is absent rather than
        // still to come.
        detail::checkNodeComplete(r_, node);
    }

    bool readType(const Value& v, NodeDesc& node) {
        auto t = v.FindMember("type");
        if (t == v.MemberEnd()) {
            r_.fault("node without \"type\"");
            return false;
        }
        JsonReader::Scope s(r_, "type");
        std::string type;
        if (!r_.readString(t->value, type)) return false;
        auto kind = nodeKindFromName(type);
        if (!kind) {
            r_.fault("unknown node type \"" + type + "\"");
            return false;
        }
        node.kind = *kind;
        return true;
    }

    void readChildren(const Value& v, NodeDesc& node, int depth) {
        JsonReader::Scope s(r_, "children");
        if (!v.IsArray()) return r_.fault("expected an array of nodes");
        // The root has depth 0, so with a limit of 64 the deepest node allowed has depth 63. A
        // "children" array on that node is refused even when empty, as 63 + 1 >= 64.
        if (depth + 1 >= LayoutParser::kMaxDepth)
            return r_.fault("nested deeper than " + std::to_string(LayoutParser::kMaxDepth) + " levels");
        // Sized once up front, so the reference passed to each recursive call stays valid while
        // that child is filled.
        node.children.resize(v.Size());
        for (unsigned i = 0; i < v.Size(); ++i) {
            JsonReader::Scope e(r_, i);
            readNode(v[i], node.children[i], depth + 1, nullptr);
        }
    }

    JsonReader& r_;
    LayoutFile& file_;
};

}  // namespace

bool LayoutParser::parse(const std::string& json, LayoutFile& out, Faults& faults) {
    rapidjson::Document doc;
    // Iterative parsing keeps deeply nested hostile input off the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        faults.add("", std::string("malformed JSON at byte ") + std::to_string(doc.GetErrorOffset()) + ": " +
                           rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    if (!doc.IsObject()) {
        faults.add("", "expected the top-level node object");
        return false;
    }
    // Filled separately so that a faulty file leaves `out` untouched.
    LayoutFile file;
    JsonReader reader(faults);
    NodeWalker(reader, file).readRoot(doc);
    // Looks at the whole list, so faults the caller had already collected make this fail too.
    if (!faults.empty()) return false;
    out = std::move(file);
    return true;
}

}  // namespace eng::ui
