/*
 * Reference-counted records that are created empty and filled through their properties. They nest
 * by ownership: a culture holds its probability entries and an ad type holds its sizes, while an
 * entry refers to ad types by string and not by pointer.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/kit/ZenoProperty.h"

// The plain records of the ad settings and the picture cache.

class ZenoAdsSize : public eng::Ref {
public:
    static ZenoAdsSize* create() { return eng::createRef<ZenoAdsSize>(); }
    virtual bool init() { return true; }
    // WH, Width and Height are separate fields; setting one does not update the others.
    ZENO_PROPERTY(std::string, WH)
    ZENO_PROPERTY(int, Width)
    ZENO_PROPERTY(int, Height)
    ZENO_PROPERTY(std::string, AppID)
    ZENO_PROPERTY(std::string, SecondaryID)
    ZENO_PROPERTY(bool, IsFullScreen)
};

class AdTypeDesc : public eng::Ref {
public:
    static AdTypeDesc* create() { return eng::createRef<AdTypeDesc>(); }
    virtual bool init() { return true; }
    ZENO_PROPERTY(std::string, AdName)
    ZENO_PROPERTY(std::string, Server)
public:
    // Counted references: a size lives at least as long as the ad type that lists it.
    std::vector<eng::RefPtr<ZenoAdsSize>> sizes;
};

class ZenoAdsProbabilities : public eng::Ref {
public:
    static ZenoAdsProbabilities* create() { return eng::createRef<ZenoAdsProbabilities>(); }
    virtual bool init() { return true; }
    ZENO_PROPERTY(int, Probability)
    ZENO_PROPERTY(std::string, AdType)
    ZENO_PROPERTY(std::string, AlternateAdType)
};

class ZenoAdsCulture : public eng::Ref {
public:
    static ZenoAdsCulture* create() { return eng::createRef<ZenoAdsCulture>(); }
    virtual bool init() { return true; }
    ZENO_PROPERTY(std::string, CultureName)
    ZENO_PROPERTY(int, FullScreenProbability)
public:
    // Public data without a setter, so code that fills a culture appends to it directly.
    std::vector<eng::RefPtr<ZenoAdsProbabilities>> entries;
};

class ZenoAdsAdStorageInfo : public eng::Ref {
public:
    static ZenoAdsAdStorageInfo* create() { return eng::createRef<ZenoAdsAdStorageInfo>(); }
    virtual bool init() { return true; }
    ZENO_PROPERTY(std::string, AdImgUrl)
    ZENO_PROPERTY(std::string, LocalFileName)
};
