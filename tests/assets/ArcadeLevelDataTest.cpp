// Checks of the arcade's shipped level data: the games play it as it is, so a level left
// without groups, a step no hop can reach or a grid wider than the board is a broken game,
// not a style question. The file is read here directly, independent of the game's loader.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <fstream>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/PlistReader.h"
#include "tests/assets/ResourceRoot.h"

namespace {

// What the games do with the data (their own constants).
constexpr int kHopHeight = 320;        // AirJump: 800 px/s against 1000 px/s² of gravity
constexpr int kMaxStep = 290;          // leaves room for steering on the way up
constexpr int kHalfWidth = 300;        // items live between x 20 and 620 of a 640-wide screen
constexpr int kBoard = 640;            // FindDiff's board, square
constexpr int kMaxPitch = 100;
constexpr int kFindDiffLevels = 10;
constexpr int kFishingAreaTop = 700;   // water line of the fishing area
constexpr int kHookFloor = 100;        // the hook turns back below this

std::string text(const tinyxml2::XMLElement* group, const char* name) {
    const char* t = nullptr;
    for (auto* e = group->FirstChildElement(name); e; e = e->NextSiblingElement(name)) t = e->GetText();
    return t ? t : "";
}
int number(const tinyxml2::XMLElement* group, const char* name) { return std::atoi(text(group, name).c_str()); }

std::vector<const tinyxml2::XMLElement*> groups(const tinyxml2::XMLElement* root, const char* section,
                                                const char* group) {
    std::vector<const tinyxml2::XMLElement*> out;
    for (auto* s = root->FirstChildElement(section); s; s = s->NextSiblingElement(section))
        for (auto* g = s->FirstChildElement(group); g; g = g->NextSiblingElement(group)) out.push_back(g);
    return out;
}

struct Item {
    int x, y, type;
};
std::vector<Item> items(const std::string& array) {
    std::vector<Item> out;
    std::stringstream in(array);
    std::string piece;
    while (std::getline(in, piece, '|')) {
        Item item{};
        char c1 = 0, c2 = 0;
        std::stringstream p(piece);
        if (piece.size() > 4 && (p >> item.x >> c1 >> item.y >> c2 >> item.type) && c1 == ',' && c2 == ',')
            out.push_back(item);
        else
            out.push_back({0, 0, -1});  // unreadable: reported by the caller
    }
    return out;
}

class ArcadeLevelData : public ::testing::Test {
protected:
    // Frame names of a sheet of the resource tree.
    std::set<std::string> sheetFrames(const std::string& plist) const {
        std::ifstream in(std::string(assetTestResourceRoot()) + "/" + plist, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        eng::PlistValue doc = eng::PlistReader::parse(all.str());
        std::set<std::string> names;
        if (const eng::PlistValue* frames = doc.find("frames"))
            for (const auto& key : frames->keys()) names.insert(key);
        return names;
    }

    void SetUp() override {
        const char* root = assetTestResourceRoot();
        if (!root) GTEST_SKIP() << "no resource tree: set MIRABEL_RES_DIR";
        std::string path = std::string(root) + "/MiniGames/mgDatas.dat";
        ASSERT_EQ(doc_.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
        root_ = doc_.RootElement();
        ASSERT_NE(root_, nullptr);
    }
    tinyxml2::XMLDocument doc_;
    const tinyxml2::XMLElement* root_ = nullptr;
};

// The climb raises the level by one per placed group while the next level has groups, so
// levels must run 1, 2, 3 ... without a hole, and every step must be reachable by a hop.
TEST_F(ArcadeLevelData, AirJumpGroupsClimbWithoutHolesAndEveryStepIsReachable) {
    auto all = groups(root_, "air_jump", "pos_group");
    ASSERT_FALSE(all.empty());
    std::set<int> levels;
    int highestFoot = 0, mostSlack = 0;
    for (auto* g : all) {
        int level = number(g, "level");
        levels.insert(level);
        auto list = items(text(g, "pos_array"));
        ASSERT_FALSE(list.empty()) << "level " << level;
        std::set<int> rows;
        std::set<std::pair<int, int>> spots;
        for (const auto& it : list) {
            EXPECT_TRUE(it.type >= 0 && it.type <= 2) << "level " << level << ": bad item or type";
            EXPECT_LE(std::abs(it.x), kHalfWidth) << "level " << level << " x " << it.x;
            EXPECT_GE(it.y, 0) << "level " << level;
            EXPECT_TRUE(spots.insert({it.x, it.y}).second) << "level " << level << ": two items on one spot";
            rows.insert(it.y);
        }
        int length = number(g, "length");
        EXPECT_GE(length, *rows.rbegin()) << "level " << level << ": the next group would overlap this one";
        highestFoot = std::max(highestFoot, *rows.begin());
        mostSlack = std::max(mostSlack, length - *rows.rbegin());
        for (auto a = rows.begin(), b = std::next(a); b != rows.end(); ++a, ++b)
            EXPECT_LE(*b - *a, kMaxStep) << "level " << level << ": step from " << *a << " to " << *b;
    }
    // The next group's foot is 100 above this one's length: the step across is a step too.
    static_assert(kMaxStep < kHopHeight);
    EXPECT_LE(mostSlack + 100 + highestFoot, kMaxStep) << "the step from one group to the next";
    EXPECT_EQ(*levels.begin(), 1);
    EXPECT_EQ(static_cast<int>(levels.size()), *levels.rbegin()) << "a level without groups ends the climb there";
}

// A FindDiff level without groups leaves the board empty for the rest of the game; a
// picture missing from the sheet leaves a cell empty.
TEST_F(ArcadeLevelData, FindDiffHasEveryLevelAndEachGridFitsTheBoard) {
    auto all = groups(root_, "find_diff", "diff_group");
    auto frames = sheetFrames("MiniGames/miniFindDiff.plist");
    std::map<int, int> perLevel;
    for (auto* g : all) {
        int level = number(g, "level"), cols = number(g, "cols"), rows = number(g, "rows");
        ++perLevel[level];
        ASSERT_GE(cols, 2) << "level " << level;
        ASSERT_GE(rows, 2) << "level " << level;
        int pitch = std::min(kBoard / cols, kMaxPitch);
        EXPECT_LE(pitch * rows, kBoard) << "level " << level << ": " << cols << " x " << rows;
        std::string a = text(g, "img_a"), b = text(g, "img_b");
        EXPECT_FALSE(a.empty());
        EXPECT_FALSE(b.empty());
        EXPECT_NE(a, b) << "level " << level << ": the odd picture must differ";
        EXPECT_TRUE(frames.count(a) && frames.count(b)) << "level " << level << ": " << a << " / " << b;
    }
    for (int level = 1; level <= kFindDiffLevels; ++level) EXPECT_GT(perLevel[level], 0) << "level " << level;
}

// Fish show frames of the sheet, swim where the hook reaches, something can be caught from
// the first second, and every kind is worth catching.
TEST_F(ArcadeLevelData, FishingKindsSwimWithinReachAndOneShowsFromTheStart) {
    auto all = groups(root_, "fishing", "fish_group");
    ASSERT_FALSE(all.empty());
    auto frames = sheetFrames("MiniGames/miniFishing.plist");
    bool fromStart = false;
    for (auto* g : all) {
        std::string name = text(g, "nml_img");
        EXPECT_TRUE(frames.count(name)) << "swimming frame '" << name << "'";
        EXPECT_TRUE(frames.count(text(g, "cap_img"))) << "caught frame of " << name;
        int y = number(g, "pos_y");
        EXPECT_GT(y, kHookFloor) << name;
        EXPECT_LT(y, kFishingAreaTop) << name;
        EXPECT_GT(number(g, "score"), 0) << name;
        EXPECT_GT(std::atof(text(g, "speed").c_str()), 0.0) << name;
        EXPECT_GT(std::atof(text(g, "add_intval").c_str()), 0.0) << name;
        if (std::atof(text(g, "show_time").c_str()) <= 0.0) fromStart = true;
    }
    EXPECT_TRUE(fromStart);
}

}  // namespace
