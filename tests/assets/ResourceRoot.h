#pragma once

#include <cstdlib>

// The resource tree under test: MIRABEL_RES_DIR when set, else the tree this build makes.
inline const char* assetTestResourceRoot() {
    const char* root = std::getenv("MIRABEL_RES_DIR");
    if (root && *root) return root;
#ifdef MIRABEL_BUILD_RES_DIR
    return MIRABEL_BUILD_RES_DIR;
#else
    return nullptr;
#endif
}
