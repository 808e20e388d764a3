#pragma once

#include <string>

#include "engine/base/Ref.h"

// One promoted game of the cross-promotion feed, with its two cached pictures.
class ZenoRecommendStorageInfo : public eng::Ref {
public:
    static ZenoRecommendStorageInfo* create() { return eng::createRef<ZenoRecommendStorageInfo>(); }
    virtual bool init() { return true; }

    std::string id;
    std::string name;
    std::string tri_img_url;
    std::string tri_img_file;
    std::string rect_img_url;
    std::string rect_img_file;
    std::string recom_url;
    bool listed = false;  // in the feed received during this run
    bool state = false;   // both pictures downloaded
};
