/*
 * Turns one XML data file into lists of game records. A load call reads the whole file into memory
 * and hands the text to the matching parse function, which walks root, sections and groups and
 * creates one record per group. Child elements of a group are matched by name against a table of
 * setters that convert the text and store it in the record. Only those tables outlive a call, so
 * every load reads the file again. A list is emptied only once a root element is found, which is
 * why a failed load keeps the old contents.
 */
#include "game/arcade/miniGameDatas.h"

#include <tinyxml2.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

using tinyxml2::XMLElement;

namespace {
ENG_ASSET_FILES(kDataFiles, miniGameDatas::kFile);

template <class Record>
using FieldSetter = std::function<void(Record&, const std::string&)>;

// Applies every child element whose name has a setter, in document order, so a later
// duplicate wins.
template <class Record>
void fillRecord(const XMLElement* group, Record& record, const std::map<std::string, FieldSetter<Record>>& setters) {
    for (const XMLElement* e = group->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // Elements without a setter are skipped, and a field whose element is absent keeps the
        // value the record was created with.
        auto it = setters.find(e->Name());
        if (it != setters.end()) it->second(record, miniGameDatas::mgGetNodeText(e));
    }
}

// Drops the fraction, then keeps the low 16 bits: 12.9 gives 12, while 70000.9 gives 70000 and
// then 4464. The range test comes first because converting a double that does not fit an int is
// undefined; such values, infinities and NaN give 0.
int16_t truncateToInt16(double value) {
    if (!std::isfinite(value) || value >= INT_MAX || value <= INT_MIN) return 0;
    return static_cast<int16_t>(static_cast<int>(value));
}

// Keeps empty parts and returns at least one element: "a||b" gives "a", "" and "b", and an empty
// text gives one empty string. Callers may therefore read the first part without a size check.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Reads items of the form x,y,type separated by '|'. "10,20,1|30,40" gives point (10, 20) with
// type 1 and point (30, 40) with type 0, since a missing y or type becomes 0. The old items are
// cleared first, so a repeated element replaces the positions instead of adding to them.
void readPosArray(miniObjPosGroupInfo& record, const std::string& text) {
    record.items.clear();
    for (const std::string& item : split(text, '|')) {
        // Drops empty pieces, such as the one after a trailing '|', and also any item of four
        // characters or fewer: "9,12" is skipped, "9,120" is kept.
        if (item.size() <= 4) continue;
        std::vector<std::string> fields = split(item, ',');
        auto* entry = miniObjPosInfoItem::create();
        entry->point = {miniGameDatas::readFloat(fields[0]),
                        fields.size() > 1 ? miniGameDatas::readFloat(fields[1]) : 0.0f};
        entry->type = fields.size() > 2 ? miniGameDatas::readInt16(fields[2]) : int16_t{0};
        record.items.emplace_back(entry);
    }
}

// Reads every group named `groupName` of every section named `sectionName`, replacing the
// list, when the text has a root element.
template <class Record>
bool parseSections(const std::string& xml, const char* sectionName, const char* groupName,
                   void (*parseGroup)(const XMLElement*, Record*), miniRecordList<Record>& list) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    const XMLElement* root = doc.FirstChildElement();
    if (!root) return false;
    // Both failure returns come before the list is touched. From here on, a file without the
    // wanted section gives an empty list and still counts as success.
    list.clear();
    for (const XMLElement* section = root->FirstChildElement(sectionName); section;
         section = section->NextSiblingElement(sectionName))
        for (const XMLElement* group = section->FirstChildElement(groupName); group;
             group = group->NextSiblingElement(groupName)) {
            Record* record = Record::create();
            parseGroup(group, record);
            list.emplace_back(record);
        }
    return true;
}

template <class Record>
void loadFile(const char* sectionName, bool (*parse)(const std::string&, miniRecordList<Record>&),
              miniRecordList<Record>& list) {
    auto* files = eng::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(miniGameDatas::kFile);
    std::vector<uint8_t> bytes;
    if (path.empty() || !files->readFile(path, bytes)) {
        eng::log("can't find file(%s)", miniGameDatas::kFile);
        return;
    }
    if (!parse(std::string(bytes.begin(), bytes.end()), list))
        eng::log("%s: no readable XML root, no %s data", miniGameDatas::kFile, sectionName);
}
}  // namespace

// Keeps the low 16 bits of the parsed number, so "40000" gives -25536 and "70000" gives 4464.
// Parsing stops at the first character that cannot belong to an integer: "12.9" gives 12, and text
// with no number at its start gives 0.
int16_t miniGameDatas::readInt16(const std::string& text) {
    // strtol parses what atoi parses; out-of-range text saturates instead of being undefined.
    long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int16_t>(static_cast<unsigned long>(value) & 0xffffu);
}

float miniGameDatas::readFloat(const std::string& text) {
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// Only the first child node is read. A null or childless element gives an empty string, which the
// number readers turn into 0.
std::string miniGameDatas::mgGetNodeText(const XMLElement* element) {
    const tinyxml2::XMLNode* first = element ? element->FirstChild() : nullptr;
    return first && first->Value() ? first->Value() : "";
}

void miniGameDatas::parsePosGroupInfoNodeData(const XMLElement* element, miniObjPosGroupInfo* record) {
    static const std::map<std::string, FieldSetter<miniObjPosGroupInfo>> kSetters = {
        {"level", [](auto& r, const std::string& t) { r.level = readInt16(t); }},
        {"length", [](auto& r, const std::string& t) { r.length = readInt16(t); }},
        {"pos_array", readPosArray},
    };
    fillRecord(element, *record, kSetters);
}

void miniGameDatas::parseFindDiffGameNodeData(const XMLElement* element, miniObjDiffGroupInfo* record) {
    static const std::map<std::string, FieldSetter<miniObjDiffGroupInfo>> kSetters = {
        {"level", [](auto& r, const std::string& t) { r.level = readInt16(t); }},
        {"cols", [](auto& r, const std::string& t) { r.cols = readInt16(t); }},
        {"rows", [](auto& r, const std::string& t) { r.rows = readInt16(t); }},
        {"img_a", [](auto& r, const std::string& t) { r.imgA = t; }},
        {"img_b", [](auto& r, const std::string& t) { r.imgB = t; }},
    };
    fillRecord(element, *record, kSetters);
}

// Speed is read as a real and then truncated, unlike the other 16-bit fields: "1e3" gives 1000
// here but would give 1 through readInt16, and a value beyond the int range gives 0 instead of
// wrapped bits.
void miniGameDatas::parseFishingGameNodeData(const XMLElement* element, miniObjFishingInfo* record) {
    static const std::map<std::string, FieldSetter<miniObjFishingInfo>> kSetters = {
        {"level", [](auto& r, const std::string& t) { r.level = readInt16(t); }},
        {"pos_y", [](auto& r, const std::string& t) { r.posY = readInt16(t); }},
        {"add_intval", [](auto& r, const std::string& t) { r.addInterval = readFloat(t); }},
        {"show_time", [](auto& r, const std::string& t) { r.showTime = readFloat(t); }},
        {"score", [](auto& r, const std::string& t) { r.score = readInt16(t); }},
        {"speed", [](auto& r, const std::string& t) { r.speed = truncateToInt16(std::strtod(t.c_str(), nullptr)); }},
        {"move_type", [](auto& r, const std::string& t) { r.moveType = readInt16(t); }},
        {"nml_img", [](auto& r, const std::string& t) { r.normalImage = t; }},
        {"cap_img", [](auto& r, const std::string& t) { r.caughtImage = t; }},
    };
    fillRecord(element, *record, kSetters);
}

bool miniGameDatas::parseAirJump(const std::string& xml, miniRecordList<miniObjPosGroupInfo>& list) {
    return parseSections(xml, "air_jump", "pos_group", parsePosGroupInfoNodeData, list);
}
bool miniGameDatas::parseFindDiff(const std::string& xml, miniRecordList<miniObjDiffGroupInfo>& list) {
    return parseSections(xml, "find_diff", "diff_group", parseFindDiffGameNodeData, list);
}
bool miniGameDatas::parseFishing(const std::string& xml, miniRecordList<miniObjFishingInfo>& list) {
    return parseSections(xml, "fishing", "fish_group", parseFishingGameNodeData, list);
}

void miniGameDatas::getAirJumpPosDatas(miniRecordList<miniObjPosGroupInfo>& list) { loadFile("air_jump", parseAirJump, list); }
void miniGameDatas::getFindDiffGameDatas(miniRecordList<miniObjDiffGroupInfo>& list) {
    loadFile("find_diff", parseFindDiff, list);
}
void miniGameDatas::getFishingGameDatas(miniRecordList<miniObjFishingInfo>& list) { loadFile("fishing", parseFishing, list); }
