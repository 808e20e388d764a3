#pragma once

// What a process holds, as the memory benchmarks read it: the resident size from /proc, and
// beside it what the game really holds (the allocator's live bytes, the live reference-counted
// objects, the cached textures), which does not swing with the allocator's page reuse.

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/TextureCache.h"

namespace bench {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
inline long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

inline double mb(long kb) { return double(kb) / 1024.0; }

struct Held {
    long rssKb = 0;
    size_t heapBytes = 0, refs = 0, textures = 0, textureBytes = 0;

    static Held now() {
        // Freed pages the allocator still keeps are not the game's: hand them back first.
        malloc_trim(0);
        const struct mallinfo2 m = mallinfo2();
        auto* cache = eng::TextureCache::getInstance();
        return {statusKb("VmRSS"), m.uordblks + m.hblkhd, eng::Ref::liveCount(), cache->getTextureCount(),
                cache->getTextureBytes()};
    }
};

}  // namespace bench
