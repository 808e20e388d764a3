/*
 * Pins the contents of the static tool table: which kind each tool id has, which layout file and
 * z-order it gets for a patient, and which special settings it carries. The first three cases
 * compare the table with expected values written out here, so a deliberate change of a row needs
 * the same change in this file. The last case checks rules between the columns of a row instead,
 * and so covers new rows without being edited. No scene or fixture is needed, as the lookups take
 * plain ids and role names.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/treatment/DiseaseTable.h"

namespace {
// Asks the predicate about every valid id and collects the ones it accepts. Comparing whole sets
// catches a tool that was wrongly added as well as one that is missing.
std::set<int> idsWhere(bool (*test)(int)) {
    std::set<int> ids;
    for (int id = 0; id < DiseaseTable::kToolCount; ++id)
        if (test(id)) ids.insert(id);
    return ids;
}
}  // namespace

TEST(DiseaseTable, KindsAndTheStretchAndPainfulSets) {
    auto kindIs = [](DiseaseKind k) {
        std::set<int> ids;
        for (int id = 0; id < DiseaseTable::kToolCount; ++id)
            if (DiseaseTable::kind(id) == k) ids.insert(id);
        return ids;
    };
    // The three kind sets do not overlap and hold 14, 6 and 3 ids, together the 23 ids from 0 to
    // 22. A newly added tool therefore has to be entered in one of them.
    EXPECT_EQ(kindIs(DiseaseKind::Group), (std::set<int>{0, 1, 3, 5, 6, 8, 12, 13, 14, 18, 19, 20, 21, 22}));
    EXPECT_EQ(kindIs(DiseaseKind::Single), (std::set<int>{2, 7, 9, 10, 15, 17}));
    // The make-up pickers' tools; the brow pencil has its brows to draw on.
    EXPECT_EQ(kindIs(DiseaseKind::None), (std::set<int>{4, 11, 16}));
    // Stretching and pain are independent flags: 8, 10 and 12 have both, 19 needs the stretch
    // without being painful, and 5, 20 and 21 are painful without it.
    EXPECT_EQ(idsWhere(&DiseaseTable::needsStretch), (std::set<int>{8, 10, 12, 19}));
    EXPECT_EQ(idsWhere(&DiseaseTable::isPainful), (std::set<int>{5, 8, 10, 12, 20, 21}));
    // Ids just outside both ends, -1 and 23, must give the neutral answer instead of reading past
    // the table.
    EXPECT_EQ(DiseaseTable::kind(-1), DiseaseKind::None);
    EXPECT_EQ(DiseaseTable::kind(23), DiseaseKind::None);
    EXPECT_FALSE(DiseaseTable::needsStretch(99));
}

TEST(DiseaseTable, LayoutAndZOrderByPatient) {
    struct Case { int id; const char* role; const char* file; int z; };
    // File and z-order both depend on the patient, not just on the tool: tool 17 gives
    // UIHeiYanQuan_js.csb at -2 for Role4Teacher but UIYanDai.csb at -1 for Role1Girl.
    const Case cases[] = {
        {0, "Role1Girl", "UIFile/UIEyes/UIGeDaPian.csb", 7},
        {1, "Role3Sor", "UIFile/UIEyes/UIQueBan.csb", -2},
        {3, "Role6Alien", "UIFile/UIEyes/UIJieMaoGao_ufo.csb", 1},
        {3, "Role5Atd", "UIFile/UIEyes/UIJieMaoGao.csb", 1},
        {5, "Role2Primitive", "UIFile/UIEyes/UIYuQing.csb", -1},
        {6, "Role1Girl", "UIFile/UIEyes/UINaiYou.csb", 9},
        {8, "Role4Teacher", "UIFile/UIEyes/UIJieMao.csb", 0},
        {10, "Role1Girl", "UIFile/UIEyes/UIXiJun.csb", 10},
        {12, "Role1Girl", "UIFile/UIEyes/UILvSeNianYe.csb", 0},
        {13, "Role4Teacher", "UIFile/UIEyes/UIYanYing1.csb", 1},
        {13, "Role3Sor", "UIFile/UIEyes/UIYanYing.csb", 1},
        {14, "Role2Primitive", "UIFile/UIEyes/UIXiaoShangHen.csb", 7},
        {14, "Role6Alien", "UIFile/UIEyes/UIZhenYan.csb", 7},
        {17, "Role4Teacher", "UIFile/UIEyes/UIHeiYanQuan_js.csb", -2},
        {17, "Role5Atd", "UIFile/UIEyes/UIHeiYanQuan_kj.csb", -2},
        {17, "Role1Girl", "UIFile/UIEyes/UIYanDai.csb", -1},
        {18, "Role3Sor", "UIFile/UIEyes/UIMeiMao.csb", 3},
        {19, "Role1Girl", "UIFile/UIEyes/UIXueSi.csb", 0},
        {20, "Role1Girl", "UIFile/UIEyes/UIDaDouDou.csb", 8},
        {21, "Role1Girl", "UIFile/UIEyes/UIZhiFangLi.csb", 8},
        {22, "Role2Primitive", "UIFile/UIEyes/UIYanLei.csb", 1},
        {22, "Role5Atd", "UIFile/UIEyes/UIYanLei.csb", 1},
        {22, "Role4Teacher", "UIFile/UIEyes/UIYanShi1.csb", 1},
        {22, "Role6Alien", "UIFile/UIEyes/UIYanShi.csb", 1},
        {22, "", "UIFile/UIEyes/UIYanShi.csb", 1},  // no patient chosen: the first patient's
    };
    for (const Case& c : cases) {
        DiseaseLayout layout = DiseaseTable::layout(c.id, c.role);
        // Must stop the case here, since building a std::string from a null pointer on the next
        // line is undefined.
        ASSERT_NE(layout.file, nullptr) << c.id << " " << c.role;
        EXPECT_EQ(std::string(layout.file), c.file) << c.id << " " << c.role;
        EXPECT_EQ(layout.zOrder, c.z) << c.id << " " << c.role;
    }
    // No layout is a valid answer: 4, 11 and 16 have no problem at all, while 2, 7, 9 and 15 are
    // Single tools without a file of their own.
    for (int id : {2, 4, 7, 9, 11, 15, 16}) EXPECT_EQ(DiseaseTable::layout(id, "Role1Girl").file, nullptr) << id;
}

TEST(DiseaseTable, PerToolSpecials) {
    std::set<int> fromFrameOne, hiddenWhileStretched;
    for (const DiseaseRow& row : DiseaseTable::rows()) {
        if (row.playFromFrameOne) fromFrameOne.insert(row.id);
        if (row.hiddenWhileStretched) hiddenWhileStretched.insert(row.id);
    }
    EXPECT_EQ(fromFrameOne, (std::set<int>{1, 13, 22}));
    EXPECT_EQ(hiddenWhileStretched, (std::set<int>{5, 22}));
    EXPECT_FLOAT_EQ(DiseaseTable::row(5)->raise, 60.0f);
    EXPECT_FLOAT_EQ(DiseaseTable::row(9)->raise, 10.0f);
    EXPECT_FLOAT_EQ(DiseaseTable::row(0)->raise, 0.0f);
}

// The specials are read only where their kind's code runs: one on the wrong kind would be
// silently ignored.
TEST(DiseaseTable, SpecialsSitOnTheKindThatReadsThem) {
    // The checks below have the form "setting not used, or the row fits it". A Single row with an
    // arrival other than Fade gives false on both sides and fails; a row that leaves the setting
    // alone passes whatever its kind.
    for (const DiseaseRow& row : DiseaseTable::rows()) {
        SCOPED_TRACE(row.id);
        const ToolSpecials& s = row.special;
        bool group = row.kind == DiseaseKind::Group;
        EXPECT_TRUE(s.arrival == Arrival::Fade || group);  // only spots arrive
        EXPECT_TRUE((s.ending != Ending::CarryToPlate && s.ending != Ending::NextEyeShadowLid) || group);
        // These two endings work for Group and Single alike, so only the None kind is refused.
        EXPECT_TRUE((s.ending != Ending::VisionTest && s.ending != Ending::Sterilise) || row.kind != DiseaseKind::None);
        // An extra hangs on the problem's own layout.
        EXPECT_TRUE(s.extra == SetUpExtra::None || (row.kind != DiseaseKind::None && row.layoutByRole[0].file));
        EXPECT_TRUE(s.extra != SetUpExtra::Germs || row.needsStretch);  // they pop up while the eyes are held open
        EXPECT_TRUE(!s.picksColourFirst || s.reusable);  // a new colour paints over a finished shadow
        for (const DiseaseLayout& layout : row.layoutByRole) {
            // The flag is tied to one layout file, so a tears layout under another file name, or
            // on another tool's file, fails here.
            if (layout.tears) {
                EXPECT_EQ(std::string(layout.file), "UIFile/UIEyes/UIYanLei.csb");
            }
        }
    }
    // Ids outside the table get default specials, an ending of GoHome and no pick-up holder.
    // kToolCount itself is the first id past the end.
    EXPECT_EQ(DiseaseTable::special(-1).ending, Ending::GoHome);
    EXPECT_EQ(DiseaseTable::special(DiseaseTable::kToolCount).pickUp.holder, nullptr);
    // Tears belong to the layout and not to the tool: the same id 22 has them for one patient and
    // lacks them for another.
    EXPECT_TRUE(DiseaseTable::layout(22, "Role2Primitive").tears);
    EXPECT_FALSE(DiseaseTable::layout(22, "Role1Girl").tears);
}
