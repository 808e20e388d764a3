#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/host/DesktopEntry.h"

namespace {
std::string readSource(const std::string& relative) {
    std::ifstream in(std::filesystem::path(MIRABEL_SOURCE_DIR) / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

// The desktop matches the running window to its launcher entry by the window's class: the
// entry's file name, its StartupWMClass and icon, the installed id and the class the game
// gives its window (kDesktopId) must be one name.
TEST(DesktopEntry, EntryInstallAndWindowClassShareTheDesktopId) {
    const std::string id = kDesktopId;
    const std::string entry = readSource("dist/linux/" + id + ".desktop");
    ASSERT_FALSE(entry.empty()) << "no dist/linux/" << id << ".desktop";
    EXPECT_NE(entry.find("\nStartupWMClass=" + id + "\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos);
    EXPECT_NE(readSource("cmake/Install.cmake").find("set(MIRABEL_APP_ID " + id + ")"), std::string::npos);
}
