/*
 * Checks data files and gathers their mistakes as readable messages instead of stopping at the
 * first. checkFile parses the text as its kind demands and hands the tree to the matching checker,
 * which appends to the same Faults list; an empty list means that nothing was found. A text that
 * does not parse yields only the parse fault, so the checkers can count on a complete tree and,
 * for XML, on a root element. withSpriteSheets stands apart: it edits a layout and throws on bad
 * input.
 */
#include "validate/Checks.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <tinyxml2.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace tools {

namespace {

using Faults = std::vector<std::string>;
using Json = rapidjson::Value;

std::string lineOf(const std::string& text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; column = 1; }
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool parseJson(const std::string& text, rapidjson::Document& doc, Faults& faults) {
    doc.Parse(text.c_str(), text.size());
    if (!doc.HasParseError()) return true;
    faults.push_back(lineOf(text, doc.GetErrorOffset()) + ": " + rapidjson::GetParseError_En(doc.GetParseError()));
    return false;
}

// A document with no element, such as a lone comment, can parse without an error, so the root is
// tested as well. The checkers dereference RootElement() without a test and depend on this.
bool parseXml(const std::string& text, tinyxml2::XMLDocument& doc, Faults& faults) {
    if (doc.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS && doc.RootElement()) return true;
    faults.push_back("line " + std::to_string(doc.ErrorLineNum()) + ": " +
                     (doc.Error() ? doc.ErrorStr() : "no root element"));
    return false;
}

void checkLanguage(const Json& root, const CheckOptions& options, Faults& faults) {
    if (!root.IsArray() || root.Empty()) {
        faults.push_back("the root must be an array that starts with a header row");
        return;
    }
    std::set<std::string> keys;
    // Row 0 is the header and is skipped without a look at its contents. The row numbers in the
    // messages are array indexes, so "row 1" is the first row after the header.
    for (rapidjson::SizeType i = 1; i < root.Size(); ++i) {
        const Json& row = root[i];
        std::string where = "row " + std::to_string(i);
        if (!row.IsArray() || row.Size() < 2 || !row[0].IsString() || !row[1].IsString()) {
            faults.push_back(where + ": a row is [key, text] with two strings");
            continue;
        }
        // The loader keeps the first of two equal keys, so a repeat is always a mistake here.
        if (!keys.insert(row[0].GetString()).second)
            faults.push_back(where + ": key '" + std::string(row[0].GetString()) + "' repeats an earlier row");
    }
    // This needs the full key set, so it runs after the loop. The key of a malformed row was never
    // inserted, so one bad row can cause a second fault here.
    for (const auto& key : options.requiredKeys)
        if (!keys.count(key)) faults.push_back("missing key '" + key + "'");
}

void checkProps(const Json& root, const CheckOptions& options, Faults& faults) {
    if (!root.IsArray()) {
        faults.push_back("the root must be an array of tool records");
        return;
    }
    // A negative recordCount switches off both this test and the search for unused IDs at the end.
    if (options.recordCount >= 0 && int(root.Size()) != options.recordCount)
        faults.push_back("expected " + std::to_string(options.recordCount) + " records, found " +
                         std::to_string(root.Size()));
    // Every field listed here is required, and its function decides whether the value is
    // acceptable. Further fields in a record are ignored. The map is sorted, so the faults of a
    // record come in order of field name.
    const std::map<std::string, std::function<bool(const Json&)>> fields{
        {"ID", [](const Json& v) { return v.IsInt(); }},
        {"CN_Name", [](const Json& v) { return v.IsString(); }},
        {"EN_Name", [](const Json& v) { return v.IsString() && std::string(v.GetString()).rfind("dj_", 0) == 0; }},
        {"Animate_Name", [](const Json& v) { return v.IsString(); }},
        {"Animate_Start", [](const Json& v) { return v.IsInt(); }},
        {"Animate_End", [](const Json& v) { return v.IsInt(); }},
        {"Animate_Loop", [](const Json& v) { return v.IsInt(); }},
        {"Anchor_Point", [](const Json& v) {
             float x, y;
             // Two converted numbers are needed: "0.5,1" passes, while "0.5" converts only one and
             // fails. Text after the second number is not looked at.
             return v.IsString() && std::sscanf(v.GetString(), "%f,%f", &x, &y) == 2;
         }},
        {"Scale_Max", [](const Json& v) { return v.IsNumber(); }},
        {"Scale_Min", [](const Json& v) { return v.IsNumber(); }},
        {"Sound_Name", [](const Json& v) { return v.IsString(); }},
    };
    std::set<int> ids;
    std::set<std::string> names;
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        const Json& record = root[i];
        std::string where = "record " + std::to_string(i);
        if (!record.IsObject()) {
            faults.push_back(where + ": not an object");
            continue;
        }
        for (const auto& [key, valid] : fields) {
            // HasMember has to come first, because RapidJSON's operator[] asserts on a name that
            // is not there.
            if (!record.HasMember(key.c_str())) faults.push_back(where + ": missing \"" + key + "\"");
            else if (!valid(record[key.c_str()])) faults.push_back(where + ": bad \"" + key + "\"");
        }
        // The field loop reports a bad field but goes on, so presence and type are tested again
        // before the value is read. The insert stands last so that only valid IDs enter the set.
        if (record.HasMember("ID") && record["ID"].IsInt() && !ids.insert(record["ID"].GetInt()).second)
            faults.push_back(where + ": ID " + std::to_string(record["ID"].GetInt()) + " repeats");
        if (record.HasMember("EN_Name") && record["EN_Name"].IsString() &&
            !names.insert(record["EN_Name"].GetString()).second)
            faults.push_back(where + ": EN_Name " + std::string(record["EN_Name"].GetString()) + " repeats");
    }
    // With three records and IDs 0, 1 and 5, nothing repeats, yet this reports that ID 2 is not
    // used. An ID outside the range thus shows up as a gap rather than by its own number.
    if (options.recordCount >= 0)
        for (int id = 0; id < options.recordCount; ++id)
            if (!ids.count(id)) faults.push_back("no record has ID " + std::to_string(id));
}

// Walks the tree depth first. The path names the ancestors and not the node itself: a fault in a
// child of the root "menu" is reported under "/menu", and a fault in the root under an empty path.
// A node without children is a valid leaf.
void checkLayoutNode(const Json& node, const std::string& path, Faults& faults) {
    if (!node.IsObject()) {
        faults.push_back(path + ": a node must be an object");
        return;
    }
    if (node.HasMember("name") && !node["name"].IsString()) faults.push_back(path + ": \"name\" must be a string");
    if (!node.HasMember("children")) return;
    if (!node["children"].IsArray()) {
        faults.push_back(path + ": \"children\" must be an array");
        return;
    }
    // A missing or non-string name becomes "?", so the walk can go on below a node that already
    // has a fault.
    std::string here = path + "/" + (node.HasMember("name") && node["name"].IsString() ? node["name"].GetString() : "?");
    for (const auto& child : node["children"].GetArray()) checkLayoutNode(child, here, faults);
}

// Only the tree's shape; the previewer's check knows the node kinds and their properties.
void checkLayout(const Json& root, Faults& faults) {
    if (!root.IsObject()) {
        faults.push_back("the root must be a node object");
        return;
    }
    checkLayoutNode(root, "", faults);
}

// Passing null through lets lookups be nested, so a missing outer element simply makes the inner
// lookup null.
const tinyxml2::XMLElement* child(const tinyxml2::XMLElement* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

void checkAppConfig(const tinyxml2::XMLDocument& doc, Faults& faults) {
    const auto* zeno = doc.RootElement()->FirstChildElement("Zeno");
    if (!zeno) {
        faults.push_back("the root holds no \"Zeno\" element");
        return;
    }
    // Only the presence of the elements is checked here and below; an empty one passes.
    for (const char* name : {"AppId", "AppName", "VersionId", "AdKey_android"})
        if (!child(zeno, name)) faults.push_back(std::string("missing Zeno/") + name);
    // When a whole group is absent, each of its names is reported: without PubCenter there are two
    // faults, one for AppID and one for UnitID.
    for (auto [group, name] : {std::pair{"PubCenter", "AppID"}, {"PubCenter", "UnitID"}, {"AdMob", "BannerID"},
                               {"AdMob", "InterID"}})
        if (!child(child(zeno, group), name)) faults.push_back(std::string("missing Zeno/") + group + "/" + name);
}

void checkParticle(const tinyxml2::XMLDocument& doc, Faults& faults) {
    const auto* dict = child(doc.RootElement(), "dict");
    if (std::string(doc.RootElement()->Name()) != "plist" || !dict) {
        faults.push_back("expected <plist><dict>");
        return;
    }
    std::map<std::string, const tinyxml2::XMLElement*> values;
    // A plist dict is a flat run of siblings in which each key is followed by its value. The loop
    // visits the values too and skips them by their element name. If a key occurs twice, the later
    // value replaces the earlier one.
    for (const auto* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) != "key") continue;
        const auto* value = e->NextSiblingElement();
        if (!value) {
            faults.push_back("line " + std::to_string(e->GetLineNum()) + ": key without a value");
            break;
        }
        // GetText returns null for an empty element, and a std::string must not be built from
        // null.
        values[e->GetText() ? e->GetText() : ""] = value;
    }
    const char* numbers[] = {"maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed",
        "speedVariance", "gravityx", "gravityy", "sourcePositionx", "sourcePositiony",
        "sourcePositionVariancex", "sourcePositionVariancey", "particleLifespan", "particleLifespanVariance",
        "startParticleSize", "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
        "rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance", "startColorRed",
        "startColorGreen", "startColorBlue", "startColorAlpha", "startColorVarianceRed",
        "startColorVarianceGreen", "startColorVarianceBlue", "startColorVarianceAlpha", "finishColorRed",
        "finishColorGreen", "finishColorBlue", "finishColorAlpha", "finishColorVarianceRed",
        "finishColorVarianceGreen", "finishColorVarianceBlue", "finishColorVarianceAlpha", "blendFuncSource",
        "blendFuncDestination", "radialAcceleration", "radialAccelVariance", "tangentialAcceleration",
        "tangentialAccelVariance"};
    for (const char* key : numbers) {
        auto it = values.find(key);
        double number = 0;
        // Both the element's type and its text must fit: a string element holding 5 is refused
        // although it reads as a number, and so is a real element holding letters. When a key
        // directly follows another key, the first has a key element as its value and is refused as
        // well.
        if (it == values.end()) faults.push_back(std::string("missing key ") + key);
        else if (std::string kind = it->second->Name(); (kind != "real" && kind != "integer") ||
                                                        it->second->QueryDoubleText(&number) != tinyxml2::XML_SUCCESS)
            faults.push_back("line " + std::to_string(it->second->GetLineNum()) + ": " + key + " is not a number");
    }
    auto texture = values.find("textureFileName");
    if (texture == values.end() || std::string(texture->second->Name()) != "string" || !texture->second->GetText())
        faults.push_back("missing textureFileName");
}

}  // namespace

// The kinds "json" and "xml" stop after parsing, and "raw" accepts any text. An unknown kind
// throws, since that is an error of the caller and not a fault in the data.
std::vector<std::string> checkFile(const std::string& kind, const std::string& text, const CheckOptions& options) {
    Faults faults;
    if (kind == "raw") return faults;
    if (kind == "json" || kind == "lang" || kind == "props" || kind == "layout") {
        rapidjson::Document doc;
        if (!parseJson(text, doc, faults)) return faults;
        if (kind == "lang") checkLanguage(doc, options, faults);
        if (kind == "props") checkProps(doc, options, faults);
        if (kind == "layout") checkLayout(doc, faults);
        return faults;
    }
    if (kind == "xml" || kind == "appconfig" || kind == "particle") {
        tinyxml2::XMLDocument doc;
        if (!parseXml(text, doc, faults)) return faults;
        if (kind == "appconfig") checkAppConfig(doc, faults);
        if (kind == "particle") checkParticle(doc, faults);
        return faults;
    }
    throw std::runtime_error("unknown kind " + kind);
}

}  // namespace tools

namespace tools {

// Appends the sheets to the layout's "spriteSheets" array, creating it when absent. Entries
// already there stay in front, and repeats are not removed. The result is the whole document
// written again without the original spacing.
std::string withSpriteSheets(const std::string& layoutJson, const std::vector<std::string>& sheets) {
    rapidjson::Document doc;
    doc.Parse(layoutJson.c_str(), layoutJson.size());
    if (doc.HasParseError() || !doc.IsObject()) throw std::runtime_error("the layout is not a JSON object");
    auto& alloc = doc.GetAllocator();
    if (!doc.HasMember("spriteSheets")) doc.AddMember("spriteSheets", rapidjson::Value(rapidjson::kArrayType), alloc);
    // The reference is taken after AddMember, which may move the members in memory and would leave
    // an earlier reference dangling.
    rapidjson::Value& list = doc["spriteSheets"];
    if (!list.IsArray()) throw std::runtime_error("\"spriteSheets\" is not an array");
    // Giving the allocator makes RapidJSON copy the characters into the document instead of
    // pointing at the caller's string.
    for (const auto& sheet : sheets) list.PushBack(rapidjson::Value(sheet.c_str(), alloc), alloc);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return buffer.GetString();
}

}  // namespace tools
