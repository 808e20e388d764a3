/*
 * Turns the JSON tool catalogue into T_PropBaseData records and remembers which patient is being
 * treated. getInstance() makes the object and fills it through readPropBaseData(), which hands the
 * file's text to parsePropBaseData(). A field that is absent or of another type falls back to zero
 * or empty text, so one bad field does not cost the whole record.
 */
#include "game/treatment/EyesData.h"

#include <cstdio>

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/services/SingleInstance.h"

namespace {
int intField(const rapidjson::Value& v, const char* key) {
    auto it = v.FindMember(key);
    // IsInt() is also false for numbers with a fraction and for whole numbers outside the int
    // range, so 1.5 or 3000000000 gives 0.
    return it != v.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}
float floatField(const rapidjson::Value& v, const char* key) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : 0.0f;
}
std::string textField(const rapidjson::Value& v, const char* key) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}
// "x,y"; anything that does not parse as two numbers gives (0, 0).
eng::Vec2 anchorField(const rapidjson::Value& v) {
    eng::Vec2 p{0, 0};
    std::string text = textField(v, "Anchor_Point");
    // Both conversions must succeed: "0.5,0.25" gives (0.5, 0.25), while "0.5" fills x alone, so
    // (0, 0) is returned instead of (0.5, 0).
    if (std::sscanf(text.c_str(), "%f,%f", &p.x, &p.y) != 2) return {0, 0};
    return p;
}

T_PropBaseData readRecord(const rapidjson::Value& v) {
    T_PropBaseData r;
    r.id = intField(v, "ID");
    r.cnName = textField(v, "CN_Name");
    r.enName = textField(v, "EN_Name");
    r.animateName = textField(v, "Animate_Name");
    r.animateStart = intField(v, "Animate_Start");
    r.animateEnd = intField(v, "Animate_End");
    r.animateLoop = intField(v, "Animate_Loop");
    r.anchorPoint = anchorField(v);
    r.scaleMax = floatField(v, "Scale_Max");
    r.scaleMin = floatField(v, "Scale_Min");
    r.soundName = textField(v, "Sound_Name");
    return r;
}
}  // namespace

EyesData* EyesData::getInstance() {
    return SingleInstance<EyesData>::get([] {
        auto* data = new EyesData();
        data->readPropBaseData(kPropFile);
        return data;
    });
}

void EyesData::reset() { SingleInstance<EyesData>::reset(); }

void EyesData::readPropBaseData(const std::string& path) {
    catalogue_.clear();
    if (!eng::FileUtils::getInstance()->isFileExist(path)) {
        eng::log("Json file is not find [%s]", path.c_str());
        return;
    }
    if (!parsePropBaseData(eng::FileUtils::getInstance()->getStringFromFile(path), catalogue_))
        eng::log("get json data err! [%s]", path.c_str());
}

bool EyesData::parsePropBaseData(const std::string& json, std::vector<T_PropBaseData>& out) {
    out.clear();
    rapidjson::Document doc;
    // The iterative flag keeps the nesting on the parser's own stack, so deeply nested text does
    // not use up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsArray()) return false;
    // Elements that are not objects are passed over, because the field readers need an object: an
    // array of two objects and the number 5 gives two records.
    for (const auto& element : doc.GetArray())
        if (element.IsObject()) out.push_back(readRecord(element));
    return true;
}

// The pointer leads into catalogue_, so it must not be kept across readPropBaseData(), which
// clears the vector.
const T_PropBaseData* EyesData::getPropBaseData(const std::string& enName) const {
    for (const auto& record : catalogue_)
        if (record.enName == enName) return &record;
    return nullptr;
}

void EyesData::setRoleResPath(int index) {
    // A rejected index, such as -1 or 6, leaves the earlier patient in place, so path and index do
    // not drift apart.
    if (index < 0 || index >= kRoleCount) {
        eng::log("EyesData: no patient %d", index);
        return;
    }
    rolePath_ = kRoleNames[index];
    roleIndex_ = index;
}

bool EyesData::isRoleName(const std::string& name) {
    for (const char* role : kRoleNames)
        if (name == role) return true;
    return false;
}
