/*
 * Checks how the tool catalogue is read from JSON, how a record is found by name, and how a
 * patient index becomes a role name. The data sit in one shared EyesData instance, so what one
 * test loads or selects would reach the next if TearDown did not reset it. Getting the instance is
 * enough to have the shipped catalogue; two of the tests then read files of their own over it,
 * written under the data path by the fixture.
 */
#include <fstream>
#include <set>

#include "engine/platform/FileUtils.h"
#include "game/GameFixture.h"
#include "game/treatment/EyesData.h"

namespace {
class Catalogue : public GameFixture {
protected:
    void TearDown() override {
        EyesData::reset();
        GameFixture::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dataPath(name);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned to a reader.
        std::ofstream(path) << text;
        return path;
    }
};
}  // namespace

TEST_F(Catalogue, ShippedFileHoldsTwentyThreeToolsWithDistinctIds) {
    const auto& tools = EyesData::getInstance()->getCatalogue();
    ASSERT_EQ(tools.size(), 23u);
    std::set<int> ids;
    std::set<std::string> names;
    for (const auto& t : tools) {
        ids.insert(t.id);
        names.insert(t.enName);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(t.enName.rfind("dj_", 0), 0u) << t.enName;
        EXPECT_FALSE(t.animateName.empty()) << t.enName;
    }
    // 23 distinct ids with lowest 0 and highest 22 leave no room for a gap.
    EXPECT_EQ(ids.size(), 23u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 22);
    EXPECT_EQ(names.size(), 23u);
}

TEST_F(Catalogue, RecordsReadFieldByFieldWithReaderDefaults) {
    auto* data = EyesData::getInstance();
    data->readPropBaseData(write("props.json", R"([
      {"ID": 7, "EN_Name": "dj_a", "Animate_Name": "A.csb", "Animate_Start": 3, "Animate_End": 9,
       "Anchor_Point": "0.3,0.7", "Scale_Max": 1.5, "Sound_Name": "null"},
      {"ID": 8, "EN_Name": "dj_b", "Anchor_Point": "garbage", "Sound_Name": "Sound_x.wav"},
      {"ID": 9, "EN_Name": "dj_a"},
      {"ID": "ten", "EN_Name": 5},
      42
    ])"));
    // Of five elements the bare 42 is dropped, while the record with wrongly typed fields stays
    // and falls back to id 0 and an empty name. The count also shows that a read replaces the
    // shipped records.
    ASSERT_EQ(data->getCatalogue().size(), 4u);
    const T_PropBaseData* a = data->getPropBaseData("dj_a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 7);  // the first of two records with one name
    EXPECT_EQ(a->animateStart, 3);
    EXPECT_EQ(a->animateEnd, 9);
    EXPECT_FLOAT_EQ(a->anchorPoint.x, 0.3f);
    EXPECT_FLOAT_EQ(a->anchorPoint.y, 0.7f);
    EXPECT_FLOAT_EQ(a->scaleMax, 1.5f);
    EXPECT_FALSE(a->hasSound());
    const T_PropBaseData* b = data->getPropBaseData("dj_b");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->hasSound());
    EXPECT_FLOAT_EQ(b->anchorPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(b->anchorPoint.y, 0.0f);
    EXPECT_FLOAT_EQ(data->getCatalogue()[2].anchorPoint.x, 0.0f);  // missing anchor
    EXPECT_EQ(data->getCatalogue()[3].id, 0);
    EXPECT_EQ(data->getCatalogue()[3].enName, "");
    EXPECT_EQ(data->getPropBaseData("DJ_A"), nullptr);
    EXPECT_EQ(data->getPropBaseData("dj_c"), nullptr);
}

TEST_F(Catalogue, UnreadableFilesLeaveItEmptyWithOneLogLine) {
    struct Case { const char* name; const char* text; const char* line; };
    for (const Case& c : {Case{"broken.json", "[{\"ID\": 1,", "get json data err!"},
                          Case{"object.json", "{\"ID\": 1}", "get json data err!"},
                          Case{nullptr, nullptr, "Json file is not find"}}) {
        // The first two cases expect the same line, so an old one left in the log would let the
        // second pass by itself.
        logLines.clear();
        auto* data = EyesData::getInstance();
        data->readPropBaseData(c.name ? write(c.name, c.text) : dataPath("absent.json"));
        EXPECT_TRUE(data->getCatalogue().empty()) << c.line;
        EXPECT_TRUE(logged(c.line)) << c.line;
        EXPECT_EQ(data->getPropBaseData("dj_qdg"), nullptr);
    }
}

TEST_F(Catalogue, PatientIndexSelectsItsName) {
    auto* data = EyesData::getInstance();
    EXPECT_EQ(data->getRoleResPath(), "");
    // Index 0 is also the first patient's, so only the empty name tells that nobody has been
    // chosen.
    EXPECT_EQ(data->getRoleResIndex(), 0);
    const char* names[] = {"Role1Girl", "Role2Primitive", "Role3Sor", "Role4Teacher", "Role5Atd", "Role6Alien"};
    for (int i = 0; i < 6; ++i) {
        data->setRoleResPath(i);
        EXPECT_EQ(data->getRoleResPath(), names[i]);
        EXPECT_EQ(data->getRoleResIndex(), i);
    }
    // 6 is one past the last index; the name must stay a valid one, here that of index 5, set last
    // by the loop.
    data->setRoleResPath(6);
    EXPECT_EQ(data->getRoleResPath(), "Role6Alien");
    EXPECT_TRUE(EyesData::isRoleName("Role3Sor"));
    EXPECT_FALSE(EyesData::isRoleName("role3sor"));
}
