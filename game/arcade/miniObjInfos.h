/*
 * Passive, reference-counted records with public fields, made by a static create() through
 * eng::createRef and filled in afterwards. The numeric fields that carry an initialiser start at
 * zero and strings start empty, so a value that is not filled in reads as zero or blank.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

// The level-data records read from "MiniGames/mgDatas.dat" by miniGameDatas.

class miniObjPosInfoItem : public eng::Ref {
public:
    static miniObjPosInfoItem* create() { return eng::createRef<miniObjPosInfoItem>(); }
    virtual bool init() { return true; }

    eng::Vec2 point;
    int16_t type = 0;
};

class miniObjPosGroupInfo : public eng::Ref {
public:
    static miniObjPosGroupInfo* create() { return eng::createRef<miniObjPosGroupInfo>(); }
    virtual bool init() { return true; }

    int16_t level = 0;
    // Stored apart from items; nothing in the record keeps it equal to items.size().
    int16_t length = 0;
    // RefPtr holds a reference to each entry, so the points live at least as long as their group.
    std::vector<eng::RefPtr<miniObjPosInfoItem>> items;
};

class miniObjDiffGroupInfo : public eng::Ref {
public:
    static miniObjDiffGroupInfo* create() { return eng::createRef<miniObjDiffGroupInfo>(); }
    virtual bool init() { return true; }

    int16_t level = 0;
    int16_t cols = 0;
    int16_t rows = 0;
    std::string imgA;
    std::string imgB;
};

class miniObjFishingInfo : public eng::Ref {
public:
    static miniObjFishingInfo* create() { return eng::createRef<miniObjFishingInfo>(); }
    virtual bool init() { return true; }

    int16_t level = 0;
    int16_t posY = 0;
    float addInterval = 0;
    float showTime = 0;
    int16_t score = 0;
    int16_t speed = 0;
    int16_t moveType = 0;
    std::string normalImage;
    std::string caughtImage;
    // Run-time state of the fishing game; the loader leaves it alone.
    float countdown = 0;
    float nextInterval = 0;
    int onScreen = 0;
};

// Keeps one reference per record; dropping the list releases them.
template <class T>
using miniRecordList = std::vector<eng::RefPtr<T>>;
