#pragma once

#include <string>

#include "game/arcade/miniObjInfos.h"

namespace tinyxml2 {
class XMLElement;
}

// Loaders of "MiniGames/mgDatas.dat". A missing file or one without a root element leaves
// the list as it was (one log line); otherwise the list is replaced by the file's groups.
class miniGameDatas {
public:
    static constexpr const char* kFile = "MiniGames/mgDatas.dat";

    static void getAirJumpPosDatas(miniRecordList<miniObjPosGroupInfo>& list);
    static void getFindDiffGameDatas(miniRecordList<miniObjDiffGroupInfo>& list);
    static void getFishingGameDatas(miniRecordList<miniObjFishingInfo>& list);

    // The same, from text already in memory (the file loaders and the fuzz target use it).
    static bool parseAirJump(const std::string& xml, miniRecordList<miniObjPosGroupInfo>& list);
    static bool parseFindDiff(const std::string& xml, miniRecordList<miniObjDiffGroupInfo>& list);
    static bool parseFishing(const std::string& xml, miniRecordList<miniObjFishingInfo>& list);

    static void parsePosGroupInfoNodeData(const tinyxml2::XMLElement* element, miniObjPosGroupInfo* record);
    static void parseFindDiffGameNodeData(const tinyxml2::XMLElement* element, miniObjDiffGroupInfo* record);
    static void parseFishingGameNodeData(const tinyxml2::XMLElement* element, miniObjFishingInfo* record);
    static std::string mgGetNodeText(const tinyxml2::XMLElement* element);

    // Number rules of the file: integers read like atoi into 16 bits, reals like strtod.
    static int16_t readInt16(const std::string& text);
    static float readFloat(const std::string& text);
};
