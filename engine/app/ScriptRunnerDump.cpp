/*
 * Writes a node tree as JSON and answers what text or picture name a node shows. dumpSceneJson
 * picks the pretty or compact writer, and writeNode then emits one object per node and recurses
 * into its children. Frame names come from the readers here, while text comes from the reader the
 * caller passes in.
 */
#include "engine/app/ScriptRunnerDump.h"

#include <cxxabi.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LabelWidget.h"

namespace eng {
namespace {

using PrettyWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;
using LineWriter = rapidjson::Writer<rapidjson::StringBuffer>;
using TextReader = std::function<bool(const Node*, std::string&)>;
// Each reader answers for one node kind; the first that knows the node wins.
using Reader = bool (*)(const Node*, std::string&);

// The cast also accepts subclasses of T, and on a mismatch out keeps its former value.
template <class T, class Get>
bool readAs(const Node* node, std::string& out, Get get) {
    auto* typed = dynamic_cast<const T*>(node);
    if (!typed) return false;
    out = get(*typed);
    return true;
}

bool labelText(const Node* n, std::string& out) {
    return readAs<Label>(n, out, [](const Label& l) { return l.getString(); });
}
bool widgetText(const Node* n, std::string& out) {
    return readAs<ui::LabelWidget>(n, out, [](const ui::LabelWidget& w) { return w.getString(); });
}
// Buttons without a title show no text.
bool buttonTitle(const Node* n, std::string& out) {
    // An untitled button still overwrites out with an empty string before answering false.
    return readAs<ui::Button>(n, out, [](const ui::Button& b) { return b.getTitleText(); }) && !out.empty();
}
// A node that is no sprite, a sprite without a frame and a frame without a name all end as an
// empty out and false.
bool spriteFrame(const Node* n, std::string& out) {
    auto* sprite = dynamic_cast<const Sprite*>(n);
    SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
    out = frame ? frame->getName() : std::string();
    return !out.empty();
}
bool imagePicture(const Node* n, std::string& out) {
    return readAs<ui::ImageView>(n, out, [](const ui::ImageView& v) { return v.getTextureName(); }) && !out.empty();
}

// Table order is priority order: a node that fits two readers is answered by the earlier one.
constexpr Reader kTextReaders[] = {labelText, widgetText, buttonTitle};
constexpr Reader kFrameReaders[] = {spriteFrame, imagePicture};

template <size_t N>
bool firstAnswer(const Reader (&readers)[N], const Node* node, std::string& out) {
    // Readers that refuse may already have changed out, so it means something only when the result
    // is true.
    for (Reader read : readers)
        if (read(node, out)) return true;
    return false;
}

template <class Writer>
void writePair(Writer& w, const char* key, float a, float b) {
    w.Key(key);
    w.StartArray();
    // Floats are widened to double and print with double digits: 0.1f comes out as
    // 0.10000000149011612.
    w.Double(a);
    w.Double(b);
    w.EndArray();
}

template <class Writer>
void writeNode(Writer& w, Node* node, const TextReader& readText) {
    w.StartObject();
    w.Key("type");
    w.String(nodeTypeName(node));
    w.Key("name");
    w.String(node->getName());
    w.Key("tag");
    w.Int(node->getTag());
    writePair(w, "position", node->getPositionX(), node->getPositionY());
    // Where `tap <name>` lands: the centre of the content rectangle in design coordinates.
    const Size& size = node->getContentSize();
    const Vec2 world = node->convertToWorldSpace({size.width / 2, size.height / 2});
    writePair(w, "world", world.x, world.y);
    writePair(w, "size", size.width, size.height);
    // Only widgets get a "touch" key; "frame" and "text" are likewise left out, not written empty,
    // when there is nothing to report.
    if (auto* widget = dynamic_cast<const ui::Widget*>(node)) {
        w.Key("touch");
        w.Bool(widget->isTouchEnabled());
    }
    w.Key("visible");
    w.Bool(node->isVisible());
    w.Key("opacity");
    w.Uint(node->getOpacity());
    std::string value;
    if (readSpriteFrameName(node, value)) {
        w.Key("frame");
        w.String(value);
    }
    if (readText(node, value)) {
        w.Key("text");
        w.String(value);
    }
    w.Key("children");
    w.StartArray();
    for (Node* child : node->getChildren()) writeNode(w, child, readText);
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string nodeTypeName(const Node* node) {
    // Dereferencing makes typeid report the dynamic type rather than Node, so node must not be
    // null.
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the mangled name is used as it is.
    std::string name = status == 0 && plain ? plain : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released with free, which accepts
    // null.
    std::free(plain);
    const std::string ns = "eng::";
    // Erasing shifts the rest left, so the search resumes at the same index. Each occurrence goes,
    // also inside template arguments: "eng::ui::Button" becomes "ui::Button".
    for (size_t at = name.find(ns); at != std::string::npos; at = name.find(ns, at)) name.erase(at, ns.size());
    return name;
}

bool readEngineNodeText(const Node* node, std::string& text) { return firstAnswer(kTextReaders, node, text); }

bool readSpriteFrameName(const Node* node, std::string& name) { return firstAnswer(kFrameReaders, node, name); }

std::string dumpSceneJson(Node* root, const TextReader& readText, bool compact) {
    if (!root) return "null\n";
    rapidjson::StringBuffer buffer;
    if (compact) {
        LineWriter writer(buffer);
        writeNode(writer, root, readText);
    } else {
        PrettyWriter writer(buffer);
        writer.SetIndent(' ', 2);
        writeNode(writer, root, readText);
    }
    // The writer escapes line breaks inside strings, so a compact dump holds just this one
    // newline, at its end.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace eng
