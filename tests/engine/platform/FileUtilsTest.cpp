/*
 * Checks file lookup through an ordered search path, whole-file reads, folder handling and the
 * choice of the user's data, cache and config folders. The fixture sets MIRABEL_RES_DIR to a
 * temporary folder and then resets the FileUtils singleton, so the instance fetched next resolves
 * relative names below that folder. Environment variables and the current directory belong to the
 * whole process, so a test that changes them saves the old values first and puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "engine/platform/TempDir.h"

using eng::FileUtils;

namespace {
// Points the resource root at a fresh folder and restores the environment afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // changes the variable. An empty saved_ is taken as unset in TearDown.
        saved_ = std::getenv("MIRABEL_RES_DIR") ? std::getenv("MIRABEL_RES_DIR") : "";
        setenv("MIRABEL_RES_DIR", res_.path().c_str(), 1);
        // The reset must follow setenv: an instance made earlier could still hold the former root.
        FileUtils::reset();
        fu_ = FileUtils::getInstance();
    }
    void TearDown() override {
        if (saved_.empty()) unsetenv("MIRABEL_RES_DIR"); else setenv("MIRABEL_RES_DIR", saved_.c_str(), 1);
        // Drops the instance that points into this test's temporary folders, which vanish with the
        // fixture.
        FileUtils::reset();
    }
    TempDir res_, other_;
    FileUtils* fu_ = nullptr;
    std::string saved_;
};
}  // namespace

TEST_F(FileUtilsTest, SearchPathOrderDecidesWhichCopyIsFound) {
    res_.write("Config/a.json", "packaged");
    res_.write("ImgRes/icon.png", "img");
    other_.write("Config/a.json", "downloaded");
    other_.write("Config/only-new.json", "new");

    EXPECT_EQ(fu_->fullPathForFilename("Config/a.json"), res_ / "Config/a.json");
    // Appended behind the resource root, so the order is res_, other_. The packaged a.json still
    // wins, and only-new.json is found in the second place.
    fu_->addSearchPath(other_.path());
    EXPECT_EQ(fu_->getStringFromFile("Config/a.json"), "packaged");
    EXPECT_EQ(fu_->getStringFromFile("Config/only-new.json"), "new");

    // The download folder goes in front and wins from then on; adding it twice changes nothing.
    fu_->addSearchPath(other_.path(), true);
    fu_->addSearchPath(other_.path(), true);
    EXPECT_EQ(fu_->getStringFromFile("Config/a.json"), "downloaded");
    // The path already stood at the back, and adding it in front moved it instead of listing it
    // twice: res_, other_ became other_, res_, still two entries.
    EXPECT_EQ(fu_->getSearchPaths().size(), 2u);

    // A relative search path hangs below the resource root.
    fu_->addSearchPath("ImgRes");
    EXPECT_EQ(fu_->fullPathForFilename("icon.png"), res_ / "ImgRes/icon.png");

    EXPECT_EQ(fu_->fullPathForFilename("Config/none.json"), "");
    EXPECT_FALSE(fu_->isFileExist("Config/none.json"));
    // A folder does not count as a file, even though the same name passes isDirectoryExist.
    EXPECT_FALSE(fu_->isFileExist("Config"));
    EXPECT_TRUE(fu_->isDirectoryExist("Config"));
    // An absolute name skips the search path and is returned as it stands if the file exists, else
    // as an empty string.
    EXPECT_EQ(fu_->fullPathForFilename(other_ / "Config/a.json"), other_ / "Config/a.json");
    EXPECT_EQ(fu_->fullPathForFilename(other_ / "missing"), "");
}

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByte) {
    // The explicit length 6 counts a, NUL, b, CR, LF and 0xff. Without it the string would end at
    // the NUL and the test would miss a read that stops there or translates line ends.
    std::string bytes("a\0b\r\n\xff", 6);
    res_.write("bin.dat", bytes);
    res_.write("empty.txt", "");
    EXPECT_EQ(fu_->getStringFromFile("bin.dat"), bytes);
    EXPECT_EQ(fu_->getDataFromFile("bin.dat").size(), 6u);

    // Starts with one byte, so the empty result shows that readFile clears what the caller passed
    // in. The return value is what tells an empty file (true) from a missing one (false).
    std::vector<uint8_t> out{1};
    EXPECT_TRUE(fu_->readFile("empty.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(fu_->readFile("missing.txt", out));
    EXPECT_TRUE(fu_->getDataFromFile("missing.txt").empty());
}

TEST_F(FileUtilsTest, WritablePathFollowsOverrideThenXdgThenHome) {
    // A null pointer means the variable is unset and "" means it is set but empty; both fall
    // through to the next choice. A relative XDG path is skipped as well, so "relative/data" with
    // HOME=/h gives /h/.local/share/mirabel/. The override is used without an added mirabel
    // folder, just with a closing slash.
    struct Case { const char* dataDir; const char* xdg; const char* home; const char* expected; };
    const Case cases[] = {
        {"/d/override", "/x", "/h", "/d/override/"},
        {nullptr, "/x/data", "/h", "/x/data/mirabel/"},
        {"", "", "/h/me", "/h/me/.local/share/mirabel/"},
        {nullptr, "relative/data", "/h", "/h/.local/share/mirabel/"},
    };
    const char* names[] = {"MIRABEL_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::string saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = std::getenv(names[i]) ? std::getenv(names[i]) : "";
    for (const Case& c : cases) {
        // Must keep the order of names, since the two arrays are walked with one index.
        const char* values[] = {c.dataDir, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(FileUtils::defaultWritablePath(), c.expected);
    }
    // HOME and the XDG variables steer later tests in this process too, so they go back to their
    // saved values; an empty one is unset.
    for (int i = 0; i < 3; ++i) saved[i].empty() ? unsetenv(names[i]) : setenv(names[i], saved[i].c_str(), 1);

    fu_->setWritablePath(other_ / "nested/data");
    // The getter ends in a slash although none was given, so callers can append a file name
    // directly. Missing parent folders are made as well.
    EXPECT_EQ(fu_->getWritablePath(), other_ / "nested/data/");
    EXPECT_TRUE(std::filesystem::is_directory(other_ / "nested/data"));
}

TEST_F(FileUtilsTest, UserFoldersFollowAnAbsoluteXdgVariableElseHome) {
    // Each row sets one variable and names the folder below HOME to use when the value is unset,
    // empty or not absolute. "/x/config/" shows that a closing slash is not doubled, and
    // "./config" that a leading dot is still relative.
    struct Case { const char* variable; const char* value; const char* belowHome; const char* expected; };
    const Case cases[] = {
        {"XDG_CACHE_HOME", "/x/cache", ".cache", "/x/cache/mirabel/"},
        {"XDG_CACHE_HOME", nullptr, ".cache", "/h/.cache/mirabel/"},
        {"XDG_CACHE_HOME", "", ".cache", "/h/.cache/mirabel/"},
        {"XDG_CACHE_HOME", "cache", ".cache", "/h/.cache/mirabel/"},
        {"XDG_CONFIG_HOME", "/x/config/", ".config", "/x/config/mirabel/"},
        {"XDG_CONFIG_HOME", "./config", ".config", "/h/.config/mirabel/"},
    };
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // A fixed home makes the expected fallback paths the same on each machine.
    setenv("HOME", "/h", 1);
    for (const Case& c : cases) {
        const char* saved = std::getenv(c.variable);
        // The text is copied before the variable changes. Afterwards the pointer saved serves just
        // as a flag for whether it was set, so a variable that was set but empty is restored as
        // empty.
        const std::string keep = saved ? saved : "";
        c.value ? setenv(c.variable, c.value, 1) : unsetenv(c.variable);
        EXPECT_EQ(FileUtils::userFolder(c.variable, c.belowHome), c.expected) << c.variable << "=" << (c.value ? c.value : "(unset)");
        saved ? setenv(c.variable, keep.c_str(), 1) : unsetenv(c.variable);
    }
    savedHome.empty() ? unsetenv("HOME") : setenv("HOME", savedHome.c_str(), 1);

    // Without a cache folder of its own the cache is the writable folder; one that is set is
    // made on first use.
    fu_->setWritablePath(other_ / "data");
    EXPECT_EQ(fu_->getCachePath(), other_ / "data/");
    fu_->setCachePath(other_ / "cache");
    EXPECT_EQ(fu_->getCachePath(), other_ / "cache/");
    EXPECT_TRUE(std::filesystem::is_directory(other_ / "cache"));
    // Unlike the cache, the config folder does not fall back to the writable folder: it stays
    // empty here although both others are set.
    EXPECT_EQ(fu_->getConfigPath(), "");
}

TEST_F(FileUtilsTest, DataDirOptionIsReadInBothSpellings) {
    const char* spaced[] = {"game", "--headless", "--data-dir", "/tmp/a"};
    const char* joined[] = {"game", "--data-dir=/tmp/b"};
    // The option comes last with no value after it. The answer must be empty, without reading
    // beyond the given count.
    const char* dangling[] = {"game", "--data-dir"};
    EXPECT_EQ(FileUtils::dataDirFromArgs(4, spaced), "/tmp/a");
    EXPECT_EQ(FileUtils::dataDirFromArgs(2, joined), "/tmp/b");
    EXPECT_EQ(FileUtils::dataDirFromArgs(2, dangling), "");
}

TEST_F(FileUtilsTest, CreatesAndRemovesFoldersAndFiles) {
    std::string deep = other_ / "a/b/c";
    ASSERT_TRUE(fu_->createDirectory(deep));
    ASSERT_TRUE(fu_->writeStringToFile("x", deep + "/f.txt"));
    // Neither new nor parent exists yet: writing a file makes the folders above it.
    ASSERT_TRUE(fu_->writeStringToFile("y", other_ / "new/parent/g.txt"));
    EXPECT_EQ(readText(other_ / "new/parent/g.txt"), "y");
    // removeFile refuses a folder, so a wrong path cannot take a tree with it. Removing the same
    // file a second time reports false too.
    EXPECT_FALSE(fu_->removeFile(deep));
    EXPECT_TRUE(fu_->removeFile(deep + "/f.txt"));
    EXPECT_FALSE(fu_->removeFile(deep + "/f.txt"));
    // The folder still holds b/c, so this passes only if the removal is recursive.
    EXPECT_TRUE(fu_->removeDirectory(other_ / "a"));
    EXPECT_FALSE(std::filesystem::exists(other_ / "a"));
    // /proc is a kernel file system where ordinary folders cannot be made, so the write fails even
    // when the tests run as root.
    EXPECT_FALSE(fu_->writeStringToFile("z", "/proc/no-such/file"));
}

TEST_F(FileUtilsTest, ReadingAFolderFailsWithoutThrowing) {
    res_.write("Config/inner/x.txt", "x");
    std::vector<uint8_t> out{1};
    // One name is found through the search path, the other is absolute, so both lookup routes meet
    // a folder. On Linux opening a folder for reading can succeed and just the read fails, so
    // checking the open alone is not enough.
    for (const std::string& name : {std::string("Config"), res_ / "Config/inner"}) {
        EXPECT_FALSE(fu_->readFile(name, out)) << name;
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(fu_->getStringFromFile(name), "");
        EXPECT_TRUE(fu_->getDataFromFile(name).empty());
    }
}

// A relative writable folder is fixed to an absolute one, so its files are never looked up
// through the search path, even when the resource tree holds a file of the same name.
TEST_F(FileUtilsTest, RelativeWritableFolderBecomesAbsolute) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(other_.path());
    res_.write("data/settings.store", "packaged copy");
    fu_->setWritablePath("data");
    const std::string writable = fu_->getWritablePath();
    // The old directory is restored before the checks. That the path then still reads the same
    // shows it was resolved when it was set, not on each call.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(writable, other_ / "data/");
    EXPECT_TRUE(std::filesystem::is_directory(other_ / "data"));
    EXPECT_EQ(fu_->getWritablePath(), writable);
}
