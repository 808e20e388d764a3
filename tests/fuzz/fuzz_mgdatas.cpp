// The arcade's level-data file comes with content updates: any bytes must parse or be refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "game/arcade/miniGameDatas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    miniRecordList<miniObjPosGroupInfo> jumps;
    miniRecordList<miniObjDiffGroupInfo> diffs;
    miniRecordList<miniObjFishingInfo> fish;
    miniGameDatas::parseAirJump(text, jumps);
    miniGameDatas::parseFindDiff(text, diffs);
    miniGameDatas::parseFishing(text, fish);
    // Records are created autoreleased, as everywhere; without a frame loop the pool is drained here.
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
