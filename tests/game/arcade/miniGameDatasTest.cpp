/*
 * Checks how XML level data becomes lists of typed records, first from strings and then through
 * the data file. The text tests hand small snippets to the parse functions, which return false and
 * keep the list as it was when there is no readable root. The file tests go through the get
 * functions, which give an empty list and a log line when the file is missing or broken. The last
 * test looks for plausible values in the shipped data.
 */
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "game/GameFixture.h"
#include "game/arcade/miniGameDatas.h"

namespace {
using PosList = miniRecordList<miniObjPosGroupInfo>;
using DiffList = miniRecordList<miniObjDiffGroupInfo>;
using FishList = miniRecordList<miniObjFishingInfo>;

// Parsed records are autoreleased and no frame runs here to drain the pool.
class miniGameDatasText : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::getInstance().clear(); }
};
}  // namespace

TEST_F(miniGameDatasText, FormatRules) {
    struct Case {
        const char* what;
        const char* xml;
        size_t groups;
        // Level of the first group only; later groups are covered just by the count.
        int16_t firstLevel;
    };
    // Groups are gathered across sections: one group in the first air_jump and two in the second
    // give 3, the empty pos_group included. An unknown field such as lvl leaves level at 0. 65537
    // is 65536 + 1, so its low 16 bits give 1.
    const Case cases[] = {
        {"root of any name", "<whatever><air_jump><pos_group><level>4</level></pos_group></air_jump></whatever>", 1, 4},
        {"several sections in order",
         "<r><air_jump><pos_group><level>1</level></pos_group></air_jump><fishing/>"
         "<air_jump><pos_group><level>2</level></pos_group><pos_group/></air_jump></r>", 3, 1},
        {"other names ignored", "<r><jump><pos_group/></jump><air_jump><group/><pos_group><lvl>9</lvl></pos_group></air_jump></r>", 1, 0},
        {"later duplicate wins", "<r><air_jump><pos_group><level>1</level><level>7</level></pos_group></air_jump></r>", 1, 7},
        {"atoi: sign, digits, then stop", "<r><air_jump><pos_group><level> -12abc</level></pos_group></air_jump></r>", 1, -12},
        {"atoi: no digits is 0", "<r><air_jump><pos_group><level>x5</level></pos_group></air_jump></r>", 1, 0},
        {"16 bits keep the low half", "<r><air_jump><pos_group><level>65537</level></pos_group></air_jump></r>", 1, 1},
        {"empty element is empty text", "<r><air_jump><pos_group><level/></pos_group></air_jump></r>", 1, 0},
    };
    for (const Case& c : cases) {
        PosList list;
        ASSERT_TRUE(miniGameDatas::parseAirJump(c.xml, list)) << c.what;
        // Must stop the test on a mismatch, since the next line reads list[0] and would go out of
        // range on an empty list.
        ASSERT_EQ(list.size(), c.groups) << c.what;
        EXPECT_EQ(list[0]->level, c.firstLevel) << c.what;
    }
}

TEST_F(miniGameDatasText, PosArraySkipsShortItemsAndANewArrayReplacesTheOld) {
    PosList list;
    // The second pos_array replaces the first, and its middle item has two of the three numbers
    // and is dropped. That leaves (10, 20) with type 1 and (30.5, 40) with type 2.
    ASSERT_TRUE(miniGameDatas::parseAirJump(
        "<r><air_jump><pos_group><length>900</length><pos_array>1,1,1|2,2,2</pos_array>"
        "<pos_array>10,20,1|5,5|30.5,40,2</pos_array></pos_group></air_jump></r>",
        list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->length, 900);
    const auto& items = list[0]->items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->point, eng::Vec2(10, 20));
    EXPECT_EQ(items[0]->type, 1);
    EXPECT_EQ(items[1]->point, eng::Vec2(30.5f, 40));
    EXPECT_EQ(items[1]->type, 2);
}

TEST_F(miniGameDatasText, FindDiffAndFishingFields) {
    DiffList diffs;
    // The escaped ampersand in img_b has to reach the record as a plain character.
    ASSERT_TRUE(miniGameDatas::parseFindDiff(
        "<r><find_diff><diff_group><level>2</level><cols>4</cols><rows>3</rows><img_a>a.png</img_a>"
        "<img_b>b &amp; c.png</img_b></diff_group></find_diff></r>",
        diffs));
    ASSERT_EQ(diffs.size(), 1u);
    EXPECT_EQ(diffs[0]->cols, 4);
    EXPECT_EQ(diffs[0]->rows, 3);
    EXPECT_EQ(diffs[0]->imgA, "a.png");
    EXPECT_EQ(diffs[0]->imgB, "b & c.png");

    FishList fish;
    // Float fields accept an exponent, 1e1 being 10, while whole-number fields lose their fraction
    // toward zero: 2.9 gives 2 and -3.7 gives -3. The second group names only its speed, so its
    // countdown stays 0.
    ASSERT_TRUE(miniGameDatas::parseFishing(
        "<r><fishing><fish_group><pos_y>310</pos_y><add_intval>2.5</add_intval><show_time>1e1</show_time>"
        "<score>40</score><speed>2.9</speed><move_type>1</move_type><nml_img>f1.png</nml_img>"
        "<cap_img>f1c.png</cap_img></fish_group><fish_group><speed>-3.7</speed></fish_group></fishing></r>",
        fish));
    ASSERT_EQ(fish.size(), 2u);
    EXPECT_EQ(fish[0]->posY, 310);
    EXPECT_FLOAT_EQ(fish[0]->addInterval, 2.5f);
    EXPECT_FLOAT_EQ(fish[0]->showTime, 10.0f);
    EXPECT_EQ(fish[0]->score, 40);
    EXPECT_EQ(fish[0]->speed, 2);
    EXPECT_EQ(fish[0]->moveType, 1);
    EXPECT_EQ(fish[0]->normalImage, "f1.png");
    EXPECT_EQ(fish[0]->caughtImage, "f1c.png");
    EXPECT_EQ(fish[1]->speed, -3);
    EXPECT_EQ(fish[1]->countdown, 0);
}

TEST_F(miniGameDatasText, TextWithoutARootLeavesTheListAlone) {
    PosList list;
    // Puts one record in the list, so the loop can tell a list left alone from one that was
    // cleared.
    ASSERT_TRUE(miniGameDatas::parseAirJump("<r><air_jump><pos_group/></air_jump></r>", list));
    for (const char* bad : {"", "   ", "<r><air_jump>", "not xml at all", "<!-- only a comment -->"}) {
        EXPECT_FALSE(miniGameDatas::parseAirJump(bad, list)) << bad;
        EXPECT_EQ(list.size(), 1u) << bad;
    }
}

// Needs the game fixture for its data folder and its captured log, which the text tests do
// without.
class miniGameDatasFile : public GameFixture {};

TEST_F(miniGameDatasFile, MissingOrBrokenFileGivesEmptyListsWithALogLine) {
    // Points the search at the test's own data folder, where the file does not exist yet, instead
    // of at the shipped data.
    eng::FileUtils::getInstance()->setSearchPaths({dataPath("") + "/"});
    FishList fish;
    miniGameDatas::getFishingGameDatas(fish);
    EXPECT_TRUE(fish.empty());
    EXPECT_TRUE(logged("can't find file(MiniGames/mgDatas.dat)"));

    std::filesystem::create_directories(dataPath("MiniGames"));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next line reads it.
    std::ofstream(dataPath("MiniGames/mgDatas.dat")) << "<root><fishing><fish_group>";
    miniGameDatas::getFishingGameDatas(fish);
    EXPECT_TRUE(fish.empty());
    EXPECT_TRUE(logged("no readable XML root"));

    // Opening the same path again replaces the broken text. The record read next shows that
    // neither earlier failure is remembered.
    std::ofstream(dataPath("MiniGames/mgDatas.dat")) << "<root><fishing><fish_group><score>5</score></fish_group></fishing></root>";
    miniGameDatas::getFishingGameDatas(fish);
    ASSERT_EQ(fish.size(), 1u);
    EXPECT_EQ(fish[0]->score, 5);
}

TEST_F(miniGameDatasFile, ShippedLevelDataFillsAllThreeKinds) {
    miniRecordList<miniObjPosGroupInfo> jumps;
    miniRecordList<miniObjDiffGroupInfo> diffs;
    miniRecordList<miniObjFishingInfo> fish;
    miniGameDatas::getAirJumpPosDatas(jumps);
    miniGameDatas::getFindDiffGameDatas(diffs);
    miniGameDatas::getFishingGameDatas(fish);
    // Without these three checks, an empty list would pass the loops below with nothing tested.
    ASSERT_FALSE(jumps.empty());
    ASSERT_FALSE(diffs.empty());
    ASSERT_FALSE(fish.empty());
    for (const auto& group : jumps) EXPECT_FALSE(group->items.empty()) << "level " << group->level;
    for (const auto& grid : diffs) {
        EXPECT_GT(grid->cols * grid->rows, 1);
        EXPECT_FALSE(grid->imgA.empty());
        EXPECT_FALSE(grid->imgB.empty());
    }
    for (const auto& kind : fish) {
        EXPECT_GT(kind->score, 0);
        EXPECT_FALSE(kind->normalImage.empty());
    }
}
