#include "engine/base/AssetContract.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Every name that the game declared next to the code that looks it up must be in the
// built resource tree. The game library is linked whole, so every declaration is here.
TEST(GameAssets, EveryDeclaredNameIsInTheResourceTree) {
    const char* root = std::getenv("MIRABEL_RES_DIR");
    if (!root) GTEST_SKIP() << "MIRABEL_RES_DIR is not set";
    auto missing = eng::AssetContract::registry().verify(root);
    std::string report;
    for (const auto& line : missing) report += "  " + line + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " declared names are not in " << root << ":\n" << report;
}

}  // namespace
