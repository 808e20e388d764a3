#include "engine/base/AssetContract.h"
#include "tests/assets/ResourceRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {


// Every name that the game declared next to the code that looks it up must be in the
// built resource tree. The game library is linked whole, so every declaration is here.
TEST(GameAssets, EveryDeclaredNameIsInTheResourceTree) {
    const char* root = assetTestResourceRoot();
    if (!root) GTEST_SKIP() << "no resource tree: set MIRABEL_RES_DIR";
    auto missing = eng::AssetContract::registry().verify(root);
    std::string report;
    for (const auto& line : missing) report += "  " + line + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " declared names are not in " << root << ":\n" << report;
}

}  // namespace
