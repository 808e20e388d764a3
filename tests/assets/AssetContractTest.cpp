/*
 * Writes a small resource tree into the temp folder, hands declared names to AssetContract and
 * compares the report lines of verify() with exact expected text. The fixture builds the tree
 * before a test and deletes it afterwards, so a test may change files without affecting the next
 * one. Two further tests work without the tree: one expands numbered name patterns, the other
 * looks in the process-wide registry for a declaration that a macro put there before main.
 */
#include "engine/base/AssetContract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The frame names are the keys under "frames". SetUp does not write the texture S.png, so the
// passing test also shows that a frame lookup does not depend on the texture being there.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>
    <key>b.png</key><dict><key>frame</key><string>{{4,0},{4,4}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>S.png</string></dict>
</dict></plist>)";

// Button_Close sits a level below Panel_Parent, so a search through the root's direct children
// would miss it.
const char* kLayout = R"({"type": "Node", "name": "Root", "children": [
  {"type": "Panel", "name": "Panel_Parent", "children": [{"type": "Button", "name": "Button_Close"}]},
  {"type": "Sprite", "name": "Sprite_Kuang"}]})";

class AssetContractTest : public testing::Test {
protected:
    // The process id keeps test programs running in parallel out of each other's tree. Clearing
    // the folder first removes what an aborted run with the same id may have left.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("mirabel_contract_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        write("ImgRes/S.plist", kSheet);
        write("ImgRes/pic.png", "png");
        write("UIFile/L.csb", kLayout);
        // JSON cut off after the colon: the file exists but cannot be parsed.
        write("UIFile/Broken.csb", "{\"name\": ");
        write("Sound/x.wav", "wav");
    }
    void TearDown() override { fs::remove_all(root_); }

    // An ofstream does not create folders, hence the first step. The stream is a temporary, so the
    // text is flushed and the file closed before write() returns.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name) << text;
    }
    // Uses a contract of its own instead of the registry, so declarations made elsewhere in the
    // program cannot add lines to the result.
    std::vector<std::string> verify(std::vector<eng::AssetDeclaration> declarations) {
        eng::AssetContract contract;
        for (auto& d : declarations) contract.add(std::move(d));
        return contract.verify(root_.string());
    }

    fs::path root_;
};

using eng::AssetKind;

TEST_F(AssetContractTest, PresentNamesOfEveryKindPass) {
    // The picture is asked for twice, as "pic.png" and with its folder: a bare name must also be
    // found in ImgRes.
    auto missing = verify({
        {AssetKind::File, "", {"Sound/x.wav", "UIFile/L.csb", "pic.png", "ImgRes/pic.png"}, "game.cpp", 1},
        {AssetKind::Frame, "ImgRes/S.plist", {"a.png", "b.png"}, "game.cpp", 2},
        {AssetKind::Node, "UIFile/L.csb", {"Root", "Panel_Parent", "Button_Close", "Sprite_Kuang"}, "game.cpp", 3},
    });
    // front() is evaluated only when the expectation fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(AssetContractTest, EachMissingNameIsReportedWithItsContainerAndDeclaration) {
    auto missing = verify({
        {AssetKind::File, "", {"Sound/x.wav", "Sound/y.wav"}, "a.cpp", 10},
        {AssetKind::Frame, "ImgRes/S.plist", {"a.png", "c.png", "A.png"}, "b.cpp", 20},
        {AssetKind::Node, "UIFile/L.csb", {"Button_Close", "Button_Ok", "panel_parent"}, "c.cpp", 30},
    });
    // Lines follow the order of the declarations, then of the names inside them. A.png and
    // panel_parent differ from existing names in case alone and still count as missing, which
    // matters on file systems that ignore case.
    std::vector<std::string> expected{
        "missing file Sound/y.wav (declared at a.cpp:10)",
        "ImgRes/S.plist: missing frame c.png (declared at b.cpp:20)",
        "ImgRes/S.plist: missing frame A.png (declared at b.cpp:20)",
        "UIFile/L.csb: missing node Button_Ok (declared at c.cpp:30)",
        "UIFile/L.csb: missing node panel_parent (declared at c.cpp:30)",
    };
    EXPECT_EQ(missing, expected);
}

TEST_F(AssetContractTest, UnreadableContainersAreReportedOncePerDeclaration) {
    auto missing = verify({
        {AssetKind::Frame, "ImgRes/None.plist", {"a.png", "b.png"}, "a.cpp", 1},
        {AssetKind::Node, "UIFile/Broken.csb", {"Root"}, "a.cpp", 2},
        {AssetKind::Frame, "UIFile/L.csb", {"a.png"}, "a.cpp", 3},
    });
    // None.plist was declared with two names but yields one line. L.csb exists and is a valid
    // layout, yet it is reported because it was declared as a sheet.
    std::vector<std::string> expected{
        "missing or unreadable sheet ImgRes/None.plist (declared at a.cpp:1)",
        "missing or unreadable layout UIFile/Broken.csb (declared at a.cpp:2)",
        "missing or unreadable sheet UIFile/L.csb (declared at a.cpp:3)",
    };
    EXPECT_EQ(missing, expected);
}

TEST(AssetPattern, NumberedFamiliesExpand) {
    // Both ends of the range count: 1 to 3 gives three names and 7 to 7 gives one. A range that
    // runs backwards, 2 to 1, gives none, and a pattern without %d gives its own text once,
    // whatever the range.
    struct Case {
        const char* pattern;
        int first, last;
        std::vector<std::string> names;
    } cases[] = {
        {"dj_yj_%d.png", 1, 3, {"dj_yj_1.png", "dj_yj_2.png", "dj_yj_3.png"}},
        {"Sound/Sound_death%d.wav", 7, 7, {"Sound/Sound_death7.wav"}},
        {"ListItem_%d", 2, 1, {}},
        {"plain.png", 1, 5, {"plain.png"}},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::expandAssetPattern(c.pattern, c.first, c.last), c.names) << c.pattern;
}

// Declarations made with the macros reach the process-wide registry before main runs.
ENG_ASSET_FRAME_RANGE(kContractClockFrames, "ImgRes/Dialog.plist", "pub_clock_%d.png", 1, 3);

TEST(AssetRegistry, MacroDeclarationsRegisterAtStartUpAndHandTheirNamesBack) {
    EXPECT_EQ(kContractClockFrames.size(), 3u);
    EXPECT_EQ(kContractClockFrames[2], "pub_clock_3.png");
    // Other declarations may share the registry, so the test searches for its own instead of
    // relying on a count or position. The source file is matched as a substring because a folder
    // path may precede it.
    bool found = false;
    for (const auto& d : eng::AssetContract::registry().declarations())
        found = found || (d.container == "ImgRes/Dialog.plist" && d.names == std::vector<std::string>{
                              "pub_clock_1.png", "pub_clock_2.png", "pub_clock_3.png"} &&
                          d.sourceFile.find("AssetContractTest.cpp") != std::string::npos);
    EXPECT_TRUE(found);
}

}  // namespace
