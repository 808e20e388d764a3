#include "engine/app/ScriptRunnerDump.h"

#include <cxxabi.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;
using TextReader = std::function<bool(const Node*, std::string&)>;

void writeNode(Writer& w, Node* node, const TextReader& readText) {
    w.StartObject();
    w.Key("type");
    w.String(nodeTypeName(node));
    w.Key("name");
    w.String(node->getName());
    w.Key("tag");
    w.Int(node->getTag());
    w.Key("position");
    w.StartArray();
    w.Double(node->getPositionX());
    w.Double(node->getPositionY());
    w.EndArray();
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
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    const std::string ns = "eng::";
    for (size_t at = name.find(ns); at != std::string::npos; at = name.find(ns, at)) name.erase(at, ns.size());
    return name;
}

bool readEngineNodeText(const Node* node, std::string& text) {
    auto* label = dynamic_cast<const Label*>(node);
    if (!label) return false;
    text = label->getString();
    return true;
}

bool readSpriteFrameName(const Node* node, std::string& name) {
    auto* sprite = dynamic_cast<const Sprite*>(node);
    SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
    if (!frame || frame->getName().empty()) return false;
    name = frame->getName();
    return true;
}

std::string dumpSceneJson(Node* root, const TextReader& readText) {
    if (!root) return "null";
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writeNode(writer, root, readText);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace eng
